/*
 * Words what the user is told about a server that listens for remote control, whichever server it
 * is. Each function takes the server's row and fills its names, option or peers into a shared
 * sentence, together with the address and, on failure, the system's reason.
 */
#include "RemoteControlText.h"

#include "Translations.h"

namespace RemoteControlText {

namespace {

QString name(const Server& server)
{
    // The row holds source strings, translated at each call under the context RemoteControlText; a
    // row's strings must be known to the translations under that same context.
    return translate("RemoteControlText", server.name);
}

QString shortName(const Server& server)
{
    return translate("RemoteControlText", server.shortName);
}

} // namespace

std::string listening(const Server& server, const std::string& address)
{
    return filled(translate("RemoteControlText", "%1を %2 で受け付けています。"), name(server),
                  address);
}

std::string cannotListen(const Server& server, const std::string& address,
                         const std::string& reason)
{
    return filled(
        translate("RemoteControlText",
                  "%1を %2 で受け付けられません。\nほかのプログラム（%3 など）がそのポートを"
                  "使っていないか確認してください。%4なしで続けます。\n\n"
                  "（システムの理由: %5）"),
        name(server), address, translate("RemoteControlText", server.peers), shortName(server),
        reason);
}

std::string cannotServe(const Server& server, const std::string& address, const std::string& reason)
{
    return filled(
        translate("RemoteControlText",
                  "%1を %2 で受け付けられないため、終了します。ほかのプログラム（%3 など）が"
                  "そのポートを使っていないか確認してください。（システムの理由: %4）"),
        name(server), address, translate("RemoteControlText", server.peers), reason);
}

std::string noAuthentication(const Server& server, const std::string& address)
{
    return filled(translate("RemoteControlText",
                            "警告: %1を %2 で受け付けます。このプロトコルには認証がないため、"
                            "そこに届くだれもが周波数を変えられます。"
                            "信頼できるネットワークでだけ使ってください。"),
                  shortName(server), address);
}

std::string badAddress(const Server& server, const std::string& text)
{
    // The option is filled in untranslated, since the user has to type it exactly so; the
    // description of the accepted forms is translated.
    return filled(translate("RemoteControlText", "%1 のアドレス「%2」が正しくありません（%3）。"),
                  server.option, text, translate("RemoteControlText", server.forms));
}

} // namespace RemoteControlText

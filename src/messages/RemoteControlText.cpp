#include "RemoteControlText.h"

#include "Translations.h"

namespace RemoteControlText {

const char* const kAddressAndPort = QT_TRANSLATE_NOOP("RemoteControlText", "ADDR:PORT または PORT");

const Server kRigctl{QT_TRANSLATE_NOOP("RemoteControlText", "リモート制御（rigctld）"),
                     QT_TRANSLATE_NOOP("RemoteControlText", "リモート制御"), "--listen", "rigctld",
                     kAddressAndPort};
const Server kScpi{QT_TRANSLATE_NOOP("RemoteControlText", "SCPI（計測器の制御）"), "SCPI", "--scpi",
                   QT_TRANSLATE_NOOP("RemoteControlText", "計測器のソフトウェア"), kAddressAndPort};
const Server kVxi11{QT_TRANSLATE_NOOP("RemoteControlText", "VXI-11（LAN の計測器）"), "VXI-11",
                    "--vxi11", QT_TRANSLATE_NOOP("RemoteControlText", "計測器のソフトウェア"),
                    "ADDR"};

namespace {

QString name(const Server& server)
{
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
    return filled(translate("RemoteControlText", "%1 のアドレス「%2」が正しくありません（%3）。"),
                  server.option, text, translate("RemoteControlText", server.forms));
}

std::string foundThroughSystemPortmapper()
{
    return translate("RemoteControlText",
                     "VXI-11 をシステムのポートマッパー（rpcbind）に登録しました。")
        .toStdString();
}

std::string ownPortmapper(const std::string& host)
{
    return filled(translate("RemoteControlText",
                            "VXI-11 のポートマッパーを %1 のポート 111 で受け付けています。"),
                  host);
}

std::string portmapperUnavailable(const std::string& host, unsigned corePort,
                                  const std::string& reason)
{
    return filled(
        translate("RemoteControlText",
                  "VXI-11 のポートマッパーを %1 のポート 111 で受け付けられません。計測器の"
                  "ソフトウェアが orlend を自分で見つけるには、rpcbind を入れるか、orlend に "
                  "CAP_NET_BIND_SERVICE を与えて（または root で）動かしてください。それまで "
                  "VXI-11 はポート %2 だけで受け付けます。\n\n（システムの理由: %3）"),
        host, std::to_string(corePort), reason);
}

} // namespace RemoteControlText

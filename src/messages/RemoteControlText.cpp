#include "RemoteControlText.h"

namespace RemoteControlText {

std::string listening(const std::string& address)
{
    return "リモート制御（rigctld）を " + address + " で受け付けています。";
}

std::string cannotListen(const std::string& address, const std::string& reason)
{
    return "リモート制御（rigctld）を " + address +
           " で受け付けられません。\nほかのプログラム（rigctld など）がそのポートを使っていないか"
           "確認してください。リモート制御なしで続けます。\n\n（システムの理由: " +
           reason + "）";
}

std::string noAuthentication(const std::string& address)
{
    return "警告: リモート制御を " + address +
           " で受け付けます。このプロトコルには認証がないため、そこに届くだれもが周波数を"
           "変えられます。信頼できるネットワークでだけ使ってください。";
}

std::string badAddress(const std::string& text)
{
    return "--listen のアドレス「" + text + "」が正しくありません（ADDR:PORT または PORT）。";
}

std::string moduleMissing(const std::string& reason)
{
    return "リモート制御（rigctld）の部品を読み込めません。orlend を入れ直してください。"
           "リモート制御なしで続けます。\n\n（システムの理由: " +
           reason + "）";
}

} // namespace RemoteControlText

#include "RemoteControlText.h"

namespace RemoteControlText {

const Server kRigctl{"リモート制御（rigctld）", "リモート制御", "--listen", "rigctld"};
const Server kScpi{"SCPI（計測器の制御）", "SCPI", "--scpi", "計測器のソフトウェア"};

std::string listening(const Server& server, const std::string& address)
{
    return std::string(server.name) + "を " + address + " で受け付けています。";
}

std::string cannotListen(const Server& server, const std::string& address,
                         const std::string& reason)
{
    return std::string(server.name) + "を " + address +
           " で受け付けられません。\nほかのプログラム（" + server.peers +
           " など）がそのポートを使っていないか確認してください。" + server.shortName +
           "なしで続けます。\n\n（システムの理由: " + reason + "）";
}

std::string noAuthentication(const Server& server, const std::string& address)
{
    return "警告: " + std::string(server.shortName) + "を " + address +
           " で受け付けます。このプロトコルには認証がないため、そこに届くだれもが周波数を"
           "変えられます。信頼できるネットワークでだけ使ってください。";
}

std::string badAddress(const Server& server, const std::string& text)
{
    return std::string(server.option) + " のアドレス「" + text +
           "」が正しくありません（ADDR:PORT または PORT）。";
}

std::string moduleMissing(const Server& server, const std::string& reason)
{
    return std::string(server.name) + "の部品を読み込めません。orlend を入れ直してください。" +
           server.shortName + "なしで続けます。\n\n（システムの理由: " + reason + "）";
}

} // namespace RemoteControlText

/*
 * Makes the translated messages that tell the user how VXI-11 clients can reach the server. Two
 * report success, through the system's portmapper or the program's own. The other five each start
 * with what went wrong and include the sentence from servedByPortAlone that names the ports in
 * use. Nothing is stored: each call looks its text up and fills in the values it is given.
 */
#include "Vxi11FindingText.h"

#include "Translations.h"

// Among the servers' texts in the translations (RemoteControlText), as the
// texts every server's row gives.
namespace Vxi11FindingText {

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

namespace {

// "5001", or "5001 and 5002".
QString portList(const std::vector<unsigned>& ports)
{
    // Only a list of exactly two is joined; a longer one would show its first port alone.
    if (ports.size() == 2) {
        return translate("RemoteControlText", "%1 と %2")
            .arg(QString::number(ports[0]), QString::number(ports[1]));
    }
    // The check for an empty list keeps ports[0] from reading past its end.
    return ports.empty() ? QString() : QString::number(ports[0]);
}

// Where VXI-11 is served, found by no portmapper.
std::string servedByPortAlone(const std::vector<unsigned>& corePorts)
{
    return filled(translate("RemoteControlText",
                            "VXI-11 はポート %1 で受け付けていますが、計測器のソフトウェアは"
                            "そのポートを教えられなければ見つけられません。"),
                  portList(corePorts));
}

} // namespace

std::string portmapperUnavailable(const std::string& host, const std::vector<unsigned>& corePorts,
                                  const std::string& reason)
{
    // Each piece has a %1 of its own, for the host, the ports and the reason in turn, so each is
    // filled before they are joined.
    return filled(translate("RemoteControlText",
                            "VXI-11 のポートマッパーを %1 のポート 111 で受け付けられません。"),
                  host) +
           servedByPortAlone(corePorts) +
           filled(translate("RemoteControlText",
                            "自分で見つけられるようにするには、rpcbind を入れるか、orlend に "
                            "CAP_NET_BIND_SERVICE を与えて（または root で）動かし、orlend を"
                            "起動し直してください。\n\n（システムの理由: %1）"),
                  reason);
}

// heldPort belongs to the other program and corePorts to this one; swapped, the text would point
// clients at the wrong server.
std::string mappingOfAnother(unsigned heldPort, const std::vector<unsigned>& corePorts)
{
    return filled(translate("RemoteControlText",
                            "rpcbind には、動いている別のプログラム（別の orlend など）の VXI-11 "
                            "がポート %1 で登録されています。その登録はそのままにします。"),
                  std::to_string(heldPort)) +
           servedByPortAlone(corePorts);
}

std::string staleMappingOfAnotherUser(unsigned heldPort, const std::string& owner,
                                      const std::vector<unsigned>& corePorts)
{
    return filled(translate("RemoteControlText",
                            "rpcbind には、終了したプログラムの VXI-11 の登録（ポート %1、所有者 "
                            "%2）が残っていて、このユーザーでは消せません。root で「rpcinfo -d "
                            "395183 1」を実行して消してから、orlend を起動し直してください。"),
                  std::to_string(heldPort), owner) +
           servedByPortAlone(corePorts);
}

std::string rpcbindSilent(const std::vector<unsigned>& corePorts)
{
    // A timeout proves neither success nor failure, so the text claims neither.
    return translate("RemoteControlText",
                     "rpcbind（/run/rpcbind.sock）が時間内に応答しなかったため、VXI-11 が"
                     "登録されたかどうか分かりません。")
               .toStdString() +
           servedByPortAlone(corePorts);
}

std::string rpcbindRefused(const std::vector<unsigned>& corePorts)
{
    return translate("RemoteControlText", "rpcbind が VXI-11 の登録を断りました。").toStdString() +
           servedByPortAlone(corePorts);
}

} // namespace Vxi11FindingText

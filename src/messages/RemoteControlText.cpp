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

namespace {

// "5001", or "5001 and 5002".
QString portList(const std::vector<unsigned>& ports)
{
    if (ports.size() == 2) {
        return translate("RemoteControlText", "%1 と %2")
            .arg(QString::number(ports[0]), QString::number(ports[1]));
    }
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

} // namespace RemoteControlText

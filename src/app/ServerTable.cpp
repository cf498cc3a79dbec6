#include "ServerTable.h"

#include "AnnouncedServer.h"
#include "LineTarget.h"
#include "RemoteControlText.h"
#include "RemoteServers.h"
#include "RigctlSessions.h"
#include "Translations.h"
#include "Vxi11Finding.h"
#include "Vxi11Server.h"

#include <vector>

namespace {

// rigctld's, where Hamlib's clients look unless told.
constexpr quint16 kRigctlPort = 4532;
// SCPI's raw socket, as instruments have it.
constexpr quint16 kScpiPort = 5025;

const char* const kAddressAndPort = QT_TRANSLATE_NOOP("RemoteControlText", "ADDR:PORT または PORT");
// Who may hold the port of a server for lab software.
const char* const kInstrumentSoftware =
    QT_TRANSLATE_NOOP("RemoteControlText", "計測器のソフトウェア");

std::optional<ListenAddress> rigctlAddress(const QString& text)
{
    return parseListenAddress(text, kRigctlPort);
}

std::optional<ListenAddress> scpiAddress(const QString& text)
{
    return parseListenAddress(text, kScpiPort);
}

std::unique_ptr<RemoteServer> makeRigctl(RemoteServers& servers)
{
    return std::make_unique<ProtocolServer>(rigctlSessions(servers.target()));
}

// As test scripts reach a signal generator: the instrument's conversations
// over a raw TCP socket, each its client's session, served on the event
// loop as rigctl's are, so that each unit of a client's message runs in
// order against the one instrument and sees what every unit before it did.
// Beyond the loopback it is announced over mDNS as _scpi-raw._tcp.
std::unique_ptr<RemoteServer> makeScpi(RemoteServers& servers)
{
    return std::make_unique<AnnouncedServer>(servers.conversations(), "_scpi-raw._tcp",
                                             lxiText(servers.identity()));
}

std::unique_ptr<RemoteServer> makeVxi11(RemoteServers& servers)
{
    return std::make_unique<Vxi11Server>(servers.conversations(), servers.identity());
}

void alternateVxi11Ports(RemoteServer& server, bool on)
{
    static_cast<Vxi11Server&>(server).setAlternatingPorts(on);
}

const ServerSetting kVxi11Settings[] = {
    {{"vxi11-alternate-ports", nullptr,
      QT_TRANSLATE_NOOP("CommandLine", "VXI-11 のコアプログラムを 2 つのポートで受け付け、"
                                       "リンクごとに案内するポートを替えます"
                                       "（古いファームウェアの Siglent のオシロスコープ向け）。"),
      "vxi11"},
     {"vxi11/alternatePorts", "VXI-11"},
     {"vxi11AlternatePorts",
      QT_TRANSLATE_NOOP(
          "WindowMenu",
          "VXI-11 のポートをリンクごとに替える（古い Siglent のオシロスコープ向け）(&A)"),
      QT_TRANSLATE_NOOP(
          "WindowMenu",
          "VXI-11 のポートをリンクごとに替える（古い Siglent のオシロスコープ向け）(&A)")},
     alternateVxi11Ports},
};

const ServerRow kServers[] = {
    {{"listen", "ADDR:PORT",
      QT_TRANSLATE_NOOP("CommandLine", "rigctld プロトコルのリモート制御を受け付けます"
                                       "（既定 127.0.0.1:4532。ADDR:PORT または PORT で変更）。")},
     rigctlAddress,
     {"remote/enabled", QT_TRANSLATE_NOOP("Preferences", "リモート制御")},
     {"remoteControl",
      QT_TRANSLATE_NOOP("WindowMenu", "リモート制御（rigctld、%1）を受け付ける(&R)"),
      QT_TRANSLATE_NOOP("WindowMenu", "リモート制御（rigctld）を受け付ける(&R)")},
     {QT_TRANSLATE_NOOP("RemoteControlText", "リモート制御（rigctld）"),
      QT_TRANSLATE_NOOP("RemoteControlText", "リモート制御"), "--listen", "rigctld",
      kAddressAndPort},
     makeRigctl},
    {{"scpi", "ADDR:PORT",
      QT_TRANSLATE_NOOP("CommandLine", "SCPI（計測器の制御）を生のソケットで受け付けます"
                                       "（既定 127.0.0.1:5025。ADDR:PORT または PORT で変更）。")},
     scpiAddress,
     {"scpi/enabled", "SCPI"},
     {"scpi", QT_TRANSLATE_NOOP("WindowMenu", "SCPI（計測器の制御、%1）を受け付ける(&I)"),
      QT_TRANSLATE_NOOP("WindowMenu", "SCPI（計測器の制御）を受け付ける(&I)")},
     {QT_TRANSLATE_NOOP("RemoteControlText", "SCPI（計測器の制御）"), "SCPI", "--scpi",
      kInstrumentSoftware, kAddressAndPort},
     makeScpi},
    {{"vxi11", "ADDR",
      QT_TRANSLATE_NOOP("CommandLine",
                        "VXI-11（LAN の計測器、TCPIP::ADDR::INSTR）を受け付けます（既定 "
                        "127.0.0.1）。計測器のソフトウェアはポート 111 で orlend を見つけます。")},
     parseListenHost,
     {"vxi11/enabled", "VXI-11"},
     {"vxi11", QT_TRANSLATE_NOOP("WindowMenu", "VXI-11（LAN の計測器、%1）を受け付ける(&V)"),
      QT_TRANSLATE_NOOP("WindowMenu", "VXI-11（LAN の計測器）を受け付ける(&V)")},
     {QT_TRANSLATE_NOOP("RemoteControlText", "VXI-11（LAN の計測器）"), "VXI-11", "--vxi11",
      kInstrumentSoftware, "ADDR"},
     makeVxi11,
     watchVxi11Finding,
     kVxi11Settings},
};

} // namespace

std::span<const ServerRow> serverRows()
{
    return kServers;
}

std::span<const ServerOption> serverOptions()
{
    static const std::vector<ServerOption> options = [] {
        std::vector<ServerOption> all;
        for (const ServerRow& row : kServers) {
            all.push_back(row.option);
            for (const ServerSetting& setting : row.settings) {
                all.push_back(setting.option);
            }
        }
        return all;
    }();
    return options;
}

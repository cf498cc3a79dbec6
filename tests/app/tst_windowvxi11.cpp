// The window's VXI-11 server as it tells where clients find it: where it is
// served but not found by itself (port 111 taken by another program), a
// warning that names every port it is served on, one or two alternating;
// none where its own portmapper listens. Run in a network of its own
// (tests/support/private-network): port 111 is the loopback's.
#include "FormWindow.h"
#include "LineTarget.h"
#include "LoopbackAddress.h"
#include "Preferences.h"
#include "RemoteServers.h"
#include "ServerTable.h"
#include "ServersAsked.h"
#include "TestSuite.h"
#include "Vxi11Reach.h"
#include "Vxi11Server.h"
#include "WindowServers.h"

#include <QTemporaryDir>
#include <QTest>

#include <string_view>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 111 of the loopback held over TCP, as another program would.
class Port111Taken
{
public:
    Port111Taken() : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        const sockaddr_in address = loopbackAddress(111);
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 1) != 0) {
            qFatal("port 111 of the loopback could not be taken");
        }
    }
    ~Port111Taken() { ::close(m_fd); }
    Port111Taken(const Port111Taken&) = delete;
    Port111Taken& operator=(const Port111Taken&) = delete;

private:
    int m_fd;
};

// The program's VXI-11 server.
const ServerRow& vxi11Row()
{
    for (const ServerRow& row : serverRows()) {
        if (std::string_view(row.option.name) == "vxi11") {
            return row;
        }
    }
    qFatal("no VXI-11 server");
}

// What the command line asks: VXI-11 on the loopback, its ports
// alternating or not.
ServersAsked vxi11Asked(bool alternatingPorts)
{
    ServersAsked asked;
    asked.addresses.emplace(&vxi11Row(), ListenAddress{"127.0.0.1", 0});
    if (alternatingPorts) {
        asked.settings.insert(&vxi11Row().settings.front());
    }
    return asked;
}

// The window with its servers wired, VXI-11 asked for on the loopback.
struct WindowWithVxi11
{
    explicit WindowWithVxi11(bool alternatingPorts)
        : switches(*window.form, preferences, servers, vxi11Asked(alternatingPorts))
    {
    }
    Vxi11Server& vxi11() { return static_cast<Vxi11Server&>(servers.server(vxi11Row())); }
    Vxi11Reach reach() { return vxi11().reach(); }

    QTemporaryDir home;
    Preferences preferences{home.filePath(QStringLiteral("orlend.conf"))};
    Window window;
    LineTarget target{window.line.pacer()};
    RemoteServers servers{target};
    WindowServers switches;
};

} // namespace

class WindowVxi11Test : public QObject
{
    Q_OBJECT

private slots:
    void servedButNotFoundIsAWarningNamingEveryPort_data()
    {
        QTest::addColumn<bool>("alternatingPorts");
        QTest::newRow("one port") << false;
        QTest::newRow("two ports alternating") << true;
    }

    void servedButNotFoundIsAWarningNamingEveryPort()
    {
        QFETCH(bool, alternatingPorts);
        const Port111Taken taken;
        WindowWithVxi11 shown(alternatingPorts);
        QTRY_COMPARE_WITH_TIMEOUT(shown.window.boxes.shown.size(), std::size_t(1), 5000);
        QVERIFY(shown.vxi11().isListening());
        QCOMPARE(shown.reach().portmapper.state, PortmapperStatus::State::PortmapperRefused);
        QCOMPARE(shown.reach().corePorts.size(), std::size_t(alternatingPorts ? 2 : 1));
        const RecordingMessageBoxes::Box& box = shown.window.boxes.shown[0];
        QCOMPARE(box.icon, RecordingMessageBoxes::Icon::Warning);
        for (const std::uint16_t port : shown.reach().corePorts) {
            QVERIFY2(box.text.find(std::to_string(port)) != std::string::npos, box.text.c_str());
        }
    }

    void foundThroughItsOwnPortmapperShowsNoBox()
    {
        WindowWithVxi11 shown(false);
        QTRY_COMPARE_WITH_TIMEOUT(shown.reach().portmapper.state,
                                  PortmapperStatus::State::OwnPortmapper, 5000);
        // What the change queued has been delivered.
        QCoreApplication::processEvents();
        QVERIFY(shown.window.boxes.shown.empty());
    }
};

ORLEND_TEST_MAIN(WindowVxi11Test)
#include "tst_windowvxi11.moc"

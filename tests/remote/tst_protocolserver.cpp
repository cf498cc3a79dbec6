// What every client of a server may count on, whatever the others do: a
// client waiting for its answer keeps its place and gets the answer, a
// long batch is answered in order however much of it comes at once, and
// one that takes none of its answers holds up nobody else; closing ends
// every connection, whatever it waits for. And what a session may ask of
// its connection: a wait of any length, woken when due; reading on while
// it waits, so that a hang-up ends it at once; giving way to a newcomer
// even while it waits, or never; the system's probes of a silent peer.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "LineTarget.h"
#include "ProtocolServer.h"
#include "ResidentMemory.h"
#include "RigctlSessions.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>

namespace {

struct Servers
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, FramePacer::synthesizerFrameTime()};
    LineTarget target{pacer};
    ProtocolServer rigctl{rigctlSessions(target)};
    ScpiInstrument instrument{target, "orlend,test,0,0"};
    ProtocolServer scpi{scpiConversations(instrument, ScpiSession::scpiAlone())};

    Servers()
    {
        ListenAddress address;
        address.port = 0; // any free one
        if (rigctl.listen(address) || scpi.listen(address)) {
            qFatal("cannot listen on loopback");
        }
    }

    static std::unique_ptr<QTcpSocket> connectTo(const ProtocolServer& server)
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!socket->waitForConnected(5000)) {
            qFatal("cannot connect on loopback");
        }
        return socket;
    }
};

// A sweep of about two seconds: *OPC? waits for its end.
constexpr char kLongSweep[] =
    "FREQ:STAR 1MHZ;STOP 1.2MHZ;:SWE:STEP 1KHZ;DWEL 10MS;:FREQ:MODE SWE;:INIT;*OPC?\n";

QByteArray ask(QTcpSocket& socket, const QByteArray& line)
{
    socket.write(line);
    QByteArray reply;
    QElapsedTimer waited;
    waited.start();
    while (!reply.endsWith('\n') && waited.elapsed() < 5000) {
        QTest::qWait(1);
        reply += socket.readAll();
    }
    return reply;
}

// What the test's own sessions do, and how many are alive.
struct SessionRules
{
    std::chrono::milliseconds wait{0};
    bool readsWhileWaiting = false;
    // The first session's place, and the others'.
    ClientSession::Place firstPlace = ClientSession::Place::HeldWhileWaiting;
    ClientSession::Place place = ClientSession::Place::HeldWhileWaiting;
    int made = 0;
    int alive = 0;
    // What they were fed, in order.
    std::string fed;
};

// A session of the test's own protocol: "w" waits for the rules' time (a
// call's timeout), then answers "due"; any other byte is taken and kept.
class TestSession final : public ClientSession
{
public:
    explicit TestSession(SessionRules& rules)
        : m_rules(rules), m_place(rules.made++ == 0 ? rules.firstPlace : rules.place)
    {
        ++m_rules.alive;
    }
    ~TestSession() override { --m_rules.alive; }

    Fed feed(std::string_view bytes, std::string& replies) override
    {
        if (m_due) {
            if (std::chrono::steady_clock::now() < *m_due) {
                return {};
            }
            m_due.reset();
            replies += "due\n";
        }
        if (bytes.empty()) {
            return {};
        }
        if (bytes.front() == 'w') {
            m_due = std::chrono::steady_clock::now() + m_rules.wait;
        } else {
            m_rules.fed += bytes.front();
        }
        return {1, false};
    }
    bool wantsInput() const override { return !m_due; }
    std::optional<std::chrono::steady_clock::time_point> wakeAt() const override { return m_due; }
    bool readsWhileWaiting() const override { return m_rules.readsWhileWaiting; }
    Place place() const override { return m_place; }

private:
    SessionRules& m_rules;
    Place m_place;
    std::optional<std::chrono::steady_clock::time_point> m_due;
};

// A server of the test's own sessions, on the loopback.
struct TestServer
{
    SessionRules rules;
    ProtocolServer server{[this](std::function<void()>) -> std::unique_ptr<ClientSession> {
        return std::make_unique<TestSession>(rules);
    }};

    TestServer()
    {
        ListenAddress address;
        address.port = 0;
        if (server.listen(address)) {
            qFatal("cannot listen on loopback");
        }
    }
    std::unique_ptr<QTcpSocket> connect(QByteArray bytes = {})
    {
        auto client = Servers::connectTo(server);
        client->write(bytes);
        client->waitForBytesWritten(5000);
        // Read, and the session is where the bytes left it.
        QTest::qWait(20);
        return client;
    }
};

constexpr std::chrono::milliseconds kLongestClientWait{0xFFFF'FFFF};

// The server's end of a client's connection, among this process's own
// descriptors.
int serverEndOf(const QTcpSocket& client)
{
    DIR* descriptors = ::opendir("/proc/self/fd");
    int found = -1;
    while (const dirent* entry = ::readdir(descriptors)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (fd > 2 && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == client.localPort()) {
            found = fd;
        }
    }
    ::closedir(descriptors);
    return found;
}

int option(int fd, int level, int name)
{
    int value = -1;
    socklen_t length = sizeof value;
    ::getsockopt(fd, level, name, &value, &length);
    return value;
}

} // namespace

Q_DECLARE_METATYPE(ClientSession::Place)

class ProtocolServerTest : public QObject
{
    Q_OBJECT

private slots:
    void aClientWaitingForItsAnswerKeepsItWhileMoreClientsArrive()
    {
        Servers servers;
        auto waiting = Servers::connectTo(servers.scpi);
        waiting->write(kLongSweep);
        QTRY_VERIFY(servers.target.sweeping());
        std::vector<std::unique_ptr<QTcpSocket>> newcomers;
        for (int i = 0; i < 20; ++i) {
            newcomers.push_back(Servers::connectTo(servers.scpi));
        }
        // Those that gave way were the idle ones, never the one waiting.
        QTRY_COMPARE(servers.scpi.clientCount(), ProtocolServer::kMostClients);
        QTRY_VERIFY_WITH_TIMEOUT(waiting->canReadLine(), 20000);
        QCOMPARE(waiting->readLine(), QByteArray("1\n"));
        QCOMPARE(waiting->state(), QAbstractSocket::ConnectedState);
    }

    void whereEveryClientWaitsTheNewcomerIsToldWhyAndNobodyLosesAnAnswer()
    {
        Servers servers;
        std::vector<std::unique_ptr<QTcpSocket>> waiting;
        waiting.push_back(Servers::connectTo(servers.scpi));
        waiting.back()->write(kLongSweep);
        // Each client is served by itself: the others' *OPC? wait only
        // once the sweep is under way.
        QTRY_VERIFY(servers.target.sweeping());
        while (waiting.size() < ProtocolServer::kMostClients) {
            waiting.push_back(Servers::connectTo(servers.scpi));
            waiting.back()->write("*OPC?\n");
        }
        QTest::qWait(100); // every *OPC? read, and waiting
        auto newcomer = Servers::connectTo(servers.scpi);
        QTRY_VERIFY_WITH_TIMEOUT(newcomer->state() == QAbstractSocket::UnconnectedState ||
                                     newcomer->canReadLine(),
                                 5000);
        QVERIFY(newcomer->readAll().contains("waiting for answers"));
        QTRY_COMPARE_WITH_TIMEOUT(newcomer->state(), QAbstractSocket::UnconnectedState, 5000);
        for (auto& client : waiting) {
            QTRY_VERIFY_WITH_TIMEOUT(client->canReadLine(), 20000);
            QCOMPARE(client->readLine(), QByteArray("1\n"));
        }
    }

    void anScpiClientThatNeverReadsIsDroppedAndTheOthersGoOnMeanwhile()
    {
        Servers servers;
        auto deaf = Servers::connectTo(servers.scpi);
        deaf->setReadBufferSize(1); // it takes no more from the system
        auto other = Servers::connectTo(servers.scpi);
        // Its answers are larger than its queries: they pile up at the
        // server, whose send waits.
        const QByteArray burst = QByteArray("*IDN?\n").repeated(5000);
        QElapsedTimer waited;
        waited.start();
        bool othersAnswered = false;
        while (deaf->state() == QAbstractSocket::ConnectedState && waited.elapsed() < 40000) {
            deaf->write(burst);
            QTest::qWait(5);
            if (!othersAnswered && waited.elapsed() > 2000) {
                // Well into the stall, which holds nothing the others need.
                QCOMPARE(ask(*other, "*IDN?\n"), QByteArray("orlend,test,0,0\n"));
                othersAnswered = true;
            }
        }
        QVERIFY(othersAnswered);
        QCOMPARE(deaf->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(ask(*other, "SYST:ERR?\n"), QByteArray("0,\"No error\"\n"));
    }

    // Qt's timers take an int of milliseconds: a longer wait narrowed to
    // one would be refused with a warning, and never woken.
    void aSessionsWaitOfAnyLengthIsWokenWhenDueAndNoSooner_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("dueInTheTest");
        QTest::newRow("a tenth of a second") << 100 << true;
        QTest::newRow("2^31 - 1 ms, the longest a timer holds")
            << std::numeric_limits<int>::max() << false;
        QTest::newRow("2^32 - 1 ms, the longest a VXI-11 client asks") << -1 << false;
    }
    void aSessionsWaitOfAnyLengthIsWokenWhenDueAndNoSooner()
    {
        QFETCH(int, waitMs);
        QFETCH(bool, dueInTheTest);
        QTest::failOnWarning(QRegularExpression(".*"));
        TestServer test;
        test.rules.wait = waitMs < 0 ? kLongestClientWait : std::chrono::milliseconds(waitMs);
        auto client = test.connect("w");
        if (dueInTheTest) {
            QTRY_VERIFY_WITH_TIMEOUT(client->canReadLine(), 5000);
            QCOMPARE(client->readLine(), QByteArray("due\n"));
        } else {
            QTest::qWait(500);
            QVERIFY(!client->canReadLine());
            QCOMPARE(client->state(), QAbstractSocket::ConnectedState);
        }
    }

    void aClientThatHangsUpWhileItsSessionWaitsEndsItAtOnce()
    {
        TestServer test;
        test.rules.wait = kLongestClientWait;
        test.rules.readsWhileWaiting = true;
        auto client = test.connect("w");
        QCOMPARE(test.rules.alive, 1);
        client->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(test.rules.alive, 0, 3000);
    }

    void whatComesWhileASessionWaitsIsHeldAndFedOnceItIsDue()
    {
        TestServer test;
        test.rules.wait = std::chrono::milliseconds(300);
        test.rules.readsWhileWaiting = true;
        auto client = test.connect("wabc");
        QVERIFY(test.rules.fed.empty());
        QTRY_COMPARE_WITH_TIMEOUT(test.rules.fed, std::string("abc"), 5000);
        QVERIFY(client->canReadLine());
    }

    // At the limit: a newcomer ends the idle before the waiting, of each
    // the longest idle, and never one its session keeps.
    void aNewcomerEndsTheIdleFirstAndNeverAConnectionItsSessionKeeps_data()
    {
        using Place = ClientSession::Place;
        QTest::addColumn<Place>("firstPlace");
        QTest::addColumn<bool>("firstWaits");
        QTest::addColumn<Place>("othersPlace");
        QTest::addColumn<bool>("othersWait");
        // Which gives way: the first client, the second, or none (the
        // newcomer is refused).
        QTest::addColumn<QString>("givesWay");
        const Place held = Place::HeldWhileWaiting;
        const Place givenUp = Place::GivenUpWhenNeeded;
        QTest::newRow("the longest idle") << held << false << held << false << "first";
        QTest::newRow("the longest idle but one kept")
            << Place::Kept << false << held << false << "second";
        QTest::newRow("one waiting, while others are idle")
            << givenUp << true << held << false << "second";
        QTest::newRow("every one waiting: the longest waiting")
            << givenUp << true << givenUp << true << "first";
        QTest::newRow("every one waiting, the first kept")
            << Place::Kept << true << givenUp << true << "second";
        QTest::newRow("every one waiting and held while it waits")
            << held << true << held << true << "none";
        QTest::newRow("every one kept") << Place::Kept << false << Place::Kept << false << "none";
    }
    void aNewcomerEndsTheIdleFirstAndNeverAConnectionItsSessionKeeps()
    {
        QFETCH(ClientSession::Place, firstPlace);
        QFETCH(bool, firstWaits);
        QFETCH(ClientSession::Place, othersPlace);
        QFETCH(bool, othersWait);
        QFETCH(QString, givesWay);
        TestServer test;
        test.rules.wait = kLongestClientWait;
        test.rules.firstPlace = firstPlace;
        test.rules.place = othersPlace;
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        clients.push_back(test.connect(firstWaits ? "w" : ""));
        while (clients.size() < ProtocolServer::kMostClients) {
            clients.push_back(test.connect(othersWait ? "w" : ""));
        }
        QCOMPARE(test.server.clientCount(), ProtocolServer::kMostClients);
        auto newcomer = Servers::connectTo(test.server);
        const auto connected = [](const std::unique_ptr<QTcpSocket>& client) {
            return client->state() == QAbstractSocket::ConnectedState;
        };
        const std::size_t goes = givesWay == "first"    ? 0
                                 : givesWay == "second" ? 1
                                                        : clients.size();
        if (goes < clients.size()) {
            QTRY_VERIFY_WITH_TIMEOUT(!connected(clients[goes]), 5000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!connected(newcomer), 5000);
        }
        QTest::qWait(100); // one place made, no more
        QCOMPARE(connected(newcomer), goes < clients.size());
        for (std::size_t i = 0; i < clients.size(); ++i) {
            QCOMPARE(connected(clients[i]), i != goes);
        }
        QCOMPARE(test.server.clientCount(), ProtocolServer::kMostClients);
    }

    void theSystemProbesASilentPeerSoThatAVanishedOneEndsWithinMinutes()
    {
        TestServer test;
        auto client = test.connect();
        const int fd = serverEndOf(*client);
        QVERIFY(fd >= 0);
        QCOMPARE(option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
        const int idle = option(fd, IPPROTO_TCP, TCP_KEEPIDLE);
        const int interval = option(fd, IPPROTO_TCP, TCP_KEEPINTVL);
        const int probes = option(fd, IPPROTO_TCP, TCP_KEEPCNT);
        QVERIFY2(
            idle > 0 && interval > 0 && probes > 0 && idle + interval * probes <= 180,
            qPrintable(QStringLiteral("%1 s, then %2 × %3 s").arg(idle).arg(probes).arg(interval)));
    }

    void closingEndsEveryScpiClientWhateverItWaitsFor()
    {
        Servers servers;
        auto forTheLine = Servers::connectTo(servers.scpi);
        forTheLine->write(kLongSweep);
        QTRY_VERIFY(servers.target.sweeping());
        auto halfWay = Servers::connectTo(servers.scpi);
        halfWay->write("FREQ 7e6;:FR");
        QTRY_COMPARE(servers.scpi.clientCount(), 2);
        QTRY_COMPARE(halfWay->bytesToWrite(), 0);
        QTest::qWait(100); // read, and waiting for the rest of its message
        servers.scpi.close();
        QCOMPARE(servers.scpi.clientCount(), 0);
        QTRY_COMPARE(forTheLine->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(halfWay->state(), QAbstractSocket::UnconnectedState);
    }

    // A client's units run in order against the instrument, each seeing
    // what the ones before it did, whatever the line is doing meanwhile.
    void eachUnitSeesWhatTheClientsEarlierUnitsDid_data()
    {
        QTest::addColumn<bool>("sweeping");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("abort ends the sweep")
            << true << QByteArray("ABOR;:INIT:CONT?") << QByteArray("0");
        QTest::newRow("continuous off")
            << true << QByteArray("INIT:CONT OFF;:INIT:CONT?") << QByteArray("0");
        QTest::newRow("reset") << true << QByteArray("*RST;:INIT:CONT?;:FREQ:MODE?")
                               << QByteArray("0;CW");
        QTest::newRow("a frequency")
            << false << QByteArray("FREQ 7e6;:FREQ?") << QByteArray("+7.00000000E+06");
        QTest::newRow("a frequency ends the sweep")
            << true << QByteArray("FREQ 7e6;:FREQ?;:INIT:CONT?") << QByteArray("+7.00000000E+06;0");
    }

    void eachUnitSeesWhatTheClientsEarlierUnitsDid()
    {
        QFETCH(bool, sweeping);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, answer);
        Servers servers;
        auto client = Servers::connectTo(servers.scpi);
        if (sweeping) {
            client->write("*RST;*CLS;:FREQ:STAR 1MHZ;STOP 1.1MHZ;:SWE:STEP 10KHZ;DWEL 0.05;"
                          ":FREQ:MODE SWE;:INIT:CONT ON\n");
            QTRY_VERIFY(servers.target.sweeping());
            QTest::qWait(300);
        }
        QCOMPARE(ask(*client, message + "\n"), answer + "\n");
        QCOMPARE(ask(*client, "SYST:ERR?\n"), QByteArray("0,\"No error\"\n"));
    }

    // As a script that writes its whole batch, then reads: rigctld answers
    // every line in order, and so must orlend, holding no more of it than a
    // bounded amount.
    void aLongBatchWrittenAtOnceIsAnsweredInOrder()
    {
        Servers servers;
        constexpr int kLines = 100'000;
        QByteArray batch;
        QByteArray expected;
        QByteArray current = "0";
        for (int i = 0; i < kLines; ++i) {
            if (i % 10'000 == 0) {
                current = QByteArray::number(1'000'000 + i);
                batch += "F " + current + "\n";
                expected += "RPRT 0\n";
            } else {
                batch += "f\n";
                expected += current + "\n";
            }
        }
        const long before = residentKiB();
        auto client = Servers::connectTo(servers.rigctl);
        client->write(batch);
        QByteArray replies;
        QElapsedTimer waited;
        waited.start();
        while (replies.size() < expected.size() && waited.elapsed() < 60000 &&
               client->state() == QAbstractSocket::ConnectedState) {
            QTest::qWait(1);
            replies += client->readAll();
        }
        QCOMPARE(replies.size(), expected.size());
        QVERIFY(replies == expected);
        if (kResidentMemoryIsMeaningful) {
            // The batch and its replies in the test's own buffers, and not
            // much more.
            const long growth = residentKiB() - before;
            QVERIFY2(growth < 16 * 1024, qPrintable(QString::number(growth)));
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(ProtocolServerTest)
#include "tst_protocolserver.moc"

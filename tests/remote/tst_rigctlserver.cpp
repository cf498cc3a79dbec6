// The remote-control server on loopback: many clients, hostile and broken
// ones, and a load from another process while the event loop is watched.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "LineTarget.h"
#include "ProtocolServer.h"
#include "ResidentMemory.h"
#include "RigctlSessions.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

struct Server
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, FramePacer::synthesizerFrameTime()};
    LineTarget setter{pacer};
    ProtocolServer server{rigctlSessions(setter)};

    Server()
    {
        ListenAddress address;
        address.port = 0; // any free one
        if (server.listen(address)) {
            qFatal("cannot listen on loopback");
        }
    }

    std::unique_ptr<QTcpSocket> connect() const
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
        return socket;
    }
};

QByteArray ask(QTcpSocket& socket, const QByteArray& line, int replyLines = 1)
{
    socket.write(line);
    QByteArray reply;
    QElapsedTimer waited;
    waited.start();
    while (reply.count('\n') < replyLines && waited.elapsed() < 5000) {
        QTest::qWait(1);
        reply += socket.readAll();
    }
    return reply;
}

} // namespace

class RigctlServerTest : public QObject
{
    Q_OBJECT

private slots:
    void pipelinedSetsAreFollowedAtTheLinesRateAndAnsweredInOrder()
    {
        Server server;
        const auto client = server.connect();
        QByteArray burst;
        for (int i = 0; i < 500; ++i) {
            burst += "F " + QByteArray::number(1000000 + i) + "\n";
        }
        burst += "f\n";
        // 500 frames one at a time would take four seconds; the newest
        // replaces those waiting and is on the line far sooner.
        const QByteArray replies = ask(*client, burst, 501);
        QCOMPARE(replies, QByteArray("RPRT 0\n").repeated(500) + "1000499\n");
        const std::string bytes = server.port.output();
        QVERIFY(bytes.size() % 8 == 0 && bytes.size() < 500 * 8);
        std::int64_t previous = -1;
        for (std::size_t at = 0; at < bytes.size(); at += 8) {
            std::int64_t hertz = 0;
            for (int digit = 7; digit >= 2; --digit) {
                hertz = hertz * 16 + bytes[at + static_cast<std::size_t>(digit)];
            }
            QVERIFY2(hertz > previous, "an older frequency followed a newer one");
            previous = hertz;
        }
        QCOMPARE(previous, 1000499);
    }

    void manyClientsAreServedAtOnce()
    {
        Server server;
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 10; ++i) {
            clients.push_back(server.connect());
        }
        QCOMPARE(ask(*clients[3], "F 7074000\n"), QByteArray("RPRT 0\n"));
        for (auto& client : clients) {
            QCOMPARE(ask(*client, "f\n"), QByteArray("7074000\n"));
        }
        QCOMPARE(server.server.clientCount(), 10);
    }

    void silentConnectionsNeverLockAWorkingClientOut()
    {
        Server server;
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < ProtocolServer::kMostClients + 4; ++i) {
            silent.push_back(server.connect());
            QVERIFY(silent.back()->waitForConnected(2000));
        }
        QTRY_COMPARE(server.server.clientCount(), ProtocolServer::kMostClients);
        auto working = server.connect();
        QCOMPARE(ask(*working, "v\n"), QByteArray("VFOA\n"));
        // The ones that gave way were the longest silent.
        QTRY_COMPARE(silent.front()->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(silent.back()->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(server.server.clientCount(), ProtocolServer::kMostClients);
    }

    void aClientThatSaysQuitAfterAFloodItDoesNotReadGivesUpItsPlace()
    {
        Server server;
        auto flooder = server.connect();
        QVERIFY(flooder->waitForConnected(2000));
        flooder->setReadBufferSize(1); // it takes no more from the system
        flooder->write(QByteArray("\\dump_caps\n").repeated(20) + "q\n");
        QTRY_COMPARE_WITH_TIMEOUT(server.server.clientCount(), 0, 30000);
    }

    // Its commands are read only as fast as it takes the replies: one that
    // reads late gets every reply, in order, however large they are.
    void aClientThatReadsLateGetsEveryReplyOfWhatItSent()
    {
        Server server;
        auto probe = server.connect();
        probe->write("\\dump_caps\nv\n");
        QByteArray one;
        QTRY_VERIFY((one += probe->readAll()).endsWith("VFOA\n"));
        one.chop(5);

        auto late = server.connect();
        QVERIFY(late->waitForConnected(2000));
        late->setReadBufferSize(1); // it takes no more from the system for now
        // One read's worth of requests whose replies are many times larger.
        late->write(QByteArray("\\dump_caps\n").repeated(1300) + "v\n");
        QTest::qWait(1000);
        late->setReadBufferSize(0);
        QByteArray all;
        QTRY_VERIFY_WITH_TIMEOUT((all += late->readAll()).endsWith("VFOA\n"), 30000);
        QCOMPARE(all.size(), one.size() * 1300 + 5);
        QVERIFY(all == one.repeated(1300) + "VFOA\n");
    }

    void aClientThatNeverReadsIsDroppedAndTheOthersGoOn()
    {
        Server server;
        auto deaf = server.connect();
        QVERIFY(deaf->waitForConnected(2000));
        deaf->setReadBufferSize(1); // it takes no more from the system
        auto other = server.connect();
        // Each asks for a screenful; the replies pile up at the server.
        const QByteArray burst = QByteArray("\\dump_state\n").repeated(2000);
        QElapsedTimer waited;
        waited.start();
        while (deaf->state() == QAbstractSocket::ConnectedState && waited.elapsed() < 40000) {
            deaf->write(burst);
            QTest::qWait(5);
        }
        QCOMPARE(deaf->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(ask(*other, "f\n"), QByteArray("0\n"));
    }

    void brokenClientsEndOnlyThemselves()
    {
        Server server;
        {
            auto garbage = server.connect();
            QVERIFY(garbage->waitForConnected(2000));
            garbage->write(QByteArray("\x00\xff\x01\x7f\n\xfe", 6));
            QTRY_VERIFY_WITH_TIMEOUT(garbage->canReadLine(), 5000);
            QCOMPARE(garbage->readAll(), QByteArray("RPRT -11\n"));
            garbage->write("F 70740"); // and gone mid-line
            garbage->abort();
        }
        auto next = server.connect();
        QCOMPARE(ask(*next, "\nf\n"), QByteArray("0\n"));
        QCOMPARE(ask(*next, "q\n"), QByteArray("RPRT 0\n"));
        QTRY_COMPARE(next->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(server.server.clientCount(), 0);
    }

    void loadFromEightClientsLeavesTheEventLoopResponsiveAndMemoryFlat()
    {
        Server server;
        // The load runs once to warm up and once to measure.
        long before = 0;
        for (int run = 0; run < 2; ++run) {
            before = residentKiB();
            QProcess clients;
            clients.setProcessChannelMode(QProcess::ForwardedChannels);
            clients.start(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(ORLEND_LOAD_CLIENTS),
                           QString::number(server.server.serverPort()), QStringLiteral("8"),
                           QStringLiteral("5000")});
            QVERIFY(clients.waitForStarted());
            // The window's event loop, as a repeating timer sees it.
            qint64 longestGap = 0;
            QElapsedTimer sinceTick;
            sinceTick.start();
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout,
                             [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
            tick.start(5);
            QTRY_VERIFY_WITH_TIMEOUT(clients.state() == QProcess::NotRunning, 150000);
            QCOMPARE(clients.exitCode(), 0);
            // Nothing blocks the loop: a stall of seconds would be a fault,
            // while a busy machine may delay a timer by a few hundred ms.
            QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
        }
        if (kResidentMemoryIsMeaningful) {
            const long growth = residentKiB() - before;
            QVERIFY2(growth < 4096, qPrintable(QString::number(growth)));
        }
        // Frames went out whole, paced: far fewer than the 4,000 sets.
        QVERIFY(server.port.output().size() % 8 == 0);
        QVERIFY(!server.port.output().empty());
    }
};

ORLEND_TEST_GUILESS_MAIN(RigctlServerTest)
#include "tst_rigctlserver.moc"

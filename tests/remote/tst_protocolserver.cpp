// What every client of a server may count on, whatever the others do: a
// client waiting for its answer keeps its place and gets the answer, a
// long batch is answered in order however much of it comes at once, and
// one that takes none of its answers holds up nobody else; closing ends
// every connection, whatever it waits for.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "LineTarget.h"
#include "ResidentMemory.h"
#include "RigctlServer.h"
#include "ScpiInstrument.h"
#include "ScpiServer.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

struct Servers
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, FramePacer::synthesizerFrameTime()};
    LineTarget target{pacer};
    RigctlServer rigctl{target};
    ScpiInstrument instrument{target, "orlend,test,0,0"};
    ScpiServer scpi{instrument};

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

} // namespace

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

/*
 * Runs a SystemSerialPort against a pseudo-terminal: the port opens the slave path as its serial
 * device, and the test plays the far end through the master. Most tests build a PortOnPty, open
 * it, pass bytes one way or the other and compare what arrives, along with the events its handler
 * collected. The port reads and sends from the event loop, so arrivals and events are waited for,
 * while a check made straight after a call sees the state before any byte has moved. Several tests
 * depend on that to fill a queue or to leave bytes with the driver.
 */
#include "ArrivingBytes.h"
#include "CommEvents.h"
#include "PseudoTerminal.h"
#include "ResidentMemory.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"

#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <termios.h>
#include <unistd.h>

namespace {

// A port configured as the window configures it, opened on a pseudo-terminal.
struct PortOnPty
{
    // Declared before port, so it is built first and outlives it; the port's path lookup reads it.
    PseudoTerminal pty;
    // The lookup ignores the port number and captures this, so a PortOnPty must stay where it was
    // built.
    SystemSerialPort port{[this](std::int16_t) { return pty.slavePath(); }};
    // Event codes in the order they were raised; the hang-up tests compare the whole list, not
    // just counts.
    std::vector<std::int16_t> events;

    PortOnPty()
    {
        port.setCommPort(1);
        port.setSettings("9600,n,8,1");
        // With a threshold of one, a single received byte is enough for a receive event. The flood
        // test sets it to 0 and expects none.
        port.setRThreshold(1);
        port.setSThreshold(1);
        port.setOnComm([this] { events.push_back(port.CommEvent()); });
    }

    void open()
    {
        // An empty result means success. The message may be evaluated even when the check passes,
        // so failure is tested before it is read. A failed check returns only from this helper;
        // the calling test goes on.
        const auto failure = port.setPortOpen(true);
        QVERIFY2(!failure, failure ? failure->reason.c_str() : "");
        QVERIFY(port.PortOpen());
    }

    void output(std::string_view bytes)
    {
        for (const char byte : bytes) {
            // The view has an explicit length of one, so a zero byte is sent like any other
            // instead of ending the text.
            port.setOutput(std::string_view(&byte, 1));
        }
    }

    int count(std::int16_t event) const
    {
        // Cast to int because QCOMPARE wants both sides of the same type and the tests compare
        // with int literals.
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // What the port takes in once the far end has sent these bytes, given
    // the time for them and anything that would come with them.
    std::string receivedAfterSending(const std::string& bytes)
    {
        pty.writeToMaster(bytes);
        // What came in time is taken all the same, for the test to compare.
        if (QTest::qWaitFor(
                [&] { return port.InBufferCount() >= static_cast<int>(bytes.size()); })) {
            // Enough bytes are there, but they may not be the right ones, or not all. The extra
            // wait lets surplus bytes join them, so that the caller's comparison fails on them.
            QTest::qWait(50);
        }
        return port.Input();
    }
};

// The length is given because the third byte is zero; without it the string would end after two
// bytes.
const std::string kTenMegahertz("\x07\x0C\x00\x08\x06\x09\x08\x09", 8);

} // namespace

class SystemSerialPortTest : public QObject
{
    Q_OBJECT

private slots:
    void portOneIsTheFirstSerialDevice()
    {
        // Port numbers count from one and device names from zero, so port 1 is ttyS0.
        QCOMPARE(portDevice(1), std::string("/dev/ttyS0"));
        QCOMPARE(portDevice(2), std::string("/dev/ttyS1"));
    }

    void configuringDoesNotOpen()
    {
        PortOnPty line;
        QVERIFY(!line.port.PortOpen());
        QCOMPARE(line.pty.readFromMaster(1, 50), std::string());
    }

    void eightSingleByteOutputsArriveExactly()
    {
        PortOnPty line;
        line.open();
        line.output(kTenMegahertz);
        QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);
    }

    void zeroBytesAreNotDropped()
    {
        PortOnPty line;
        line.open();
        // The explicit length keeps the six zeros at the end, which a plain literal would lose.
        const std::string zeros("\x07\x0C\0\0\0\0\0\0", 8);
        line.output(zeros);
        QCOMPARE(line.pty.readFromMaster(8), zeros);
    }

    void lineIsSetTo9600EightBitsNoParityOneStopBitWhileOpen()
    {
        PortOnPty line;
        line.open();
        // Line settings belong to the terminal and not to a descriptor, so a second one sees what
        // the port has set. O_NOCTTY keeps the terminal from becoming the test's controlling
        // terminal.
        const int slave = ::open(line.pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(slave >= 0);
        termios settings{};
        QCOMPARE(::tcgetattr(slave, &settings), 0);
        ::close(slave);

        QCOMPARE(::cfgetospeed(&settings), static_cast<speed_t>(B9600));
        QCOMPARE(::cfgetispeed(&settings), static_cast<speed_t>(B9600));
        // CSIZE covers several bits and is compared as a whole with CS8. PARENB and CSTOPB are
        // single flags: clear means no parity and one stop bit.
        QCOMPARE(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        QCOMPARE(settings.c_cflag & PARENB, 0u);
        QCOMPARE(settings.c_cflag & CSTOPB, 0u);
        // Raw bytes: nothing the line discipline would turn into something else.
        QCOMPARE(settings.c_oflag & OPOST, 0u);
    }

    void theLineIsLeftAsItWasFoundAtClosing()
    {
        PortOnPty line;
        // Opened before the port and held until after it closes, so both readings are of the same
        // terminal.
        const int slave = ::open(line.pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(slave >= 0);
        termios before{};
        QCOMPARE(::tcgetattr(slave, &before), 0);
        // Another program's settings: cooked output at 1200 bit/s.
        before.c_oflag |= OPOST | ONLCR;
        ::cfsetspeed(&before, B1200);
        // Must be applied before the port opens, for these to be the settings it finds. Opening
        // changes the rate to 9600 and turns OPOST off, so a missing restore would show in both.
        QCOMPARE(::tcsetattr(slave, TCSANOW, &before), 0);

        line.open();
        line.port.setPortOpen(false);
        termios after{};
        QCOMPARE(::tcgetattr(slave, &after), 0);
        ::close(slave);
        QCOMPARE(::cfgetospeed(&after), static_cast<speed_t>(B1200));
        QCOMPARE(after.c_oflag, before.c_oflag);
        QCOMPARE(after.c_lflag, before.c_lflag);
    }

    void settingsTheTerminalCannotTakeAreRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("settings");
        // Well formed, but termios has no constant for this rate. The other row fails in a similar
        // way: CSTOPB chooses only between one and two stop bits.
        QTest::newRow("a rate the terminal does not offer") << "12345,n,8,1";
        QTest::newRow("one and a half stop bits") << "9600,n,8,1.5";
    }

    void settingsTheTerminalCannotTakeAreRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, settings);
        PortOnPty line;
        line.port.setSettings(settings.toStdString());
        const auto failure = line.port.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::BadSettings);
        QVERIFY(!line.port.PortOpen());
        QVERIFY(!std::filesystem::exists(line.pty.lockFilePath()));
        // The device is free for the next opener.
        line.port.setSettings("9600,n,8,1");
        line.open();
    }

    void secondOpenOfTheSameDeviceIsRefused()
    {
        PortOnPty line;
        line.open();
        // A second object in the same process, so the refusal cannot rest on a lock that only
        // keeps other processes out.
        SystemSerialPort other([&](std::int16_t) { return line.pty.slavePath(); });
        const auto failure = other.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::InUse);
        QCOMPARE(failure->device, line.pty.slavePath());
        QVERIFY(!other.PortOpen());

        // The refused attempt must not disturb the port that holds the device.
        line.output(kTenMegahertz);
        QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);
    }

    void missingDeviceIsNamed()
    {
        SystemSerialPort port([](std::int16_t) { return std::string("/dev/orlend-no-such-port"); });
        const auto failure = port.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::NotFound);
        QCOMPARE(failure->device, std::string("/dev/orlend-no-such-port"));
        // The system's own text for ENOENT, passed on as the reason.
        QCOMPARE(failure->reason, std::string("No such file or directory"));
        QVERIFY(!port.PortOpen());
    }

    void unreadableSettingsAreRefusedAtOpening()
    {
        PortOnPty line;
        // The x stands in the place of the parity and names none, so the text itself cannot be
        // read. The kind is the same as for readable settings that the terminal cannot take.
        line.port.setSettings("9600,x,8,1");
        const auto failure = line.port.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::BadSettings);
    }

    void closingReleasesTheDeviceForTheNextOpener()
    {
        PortOnPty line;
        line.open();
        line.output(kTenMegahertz);
        // The event loop has not run since the output, so the eight bytes are still queued.
        // Closing has to pass them on, since they are read from the master only afterwards.
        QVERIFY(!line.port.setPortOpen(false));
        QVERIFY(!line.port.PortOpen());
        QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);

        // Given no settings, so this also shows that a port opens with its defaults.
        SystemSerialPort next([&](std::int16_t) { return line.pty.slavePath(); });
        QVERIFY(!next.setPortOpen(true));
    }

    void emptiedTransmitQueueRaisesTheSendEvent()
    {
        PortOnPty line;
        line.open();
        line.output(kTenMegahertz);
        line.pty.readFromMaster(8);
        // Eight separate outputs lead to one event: it marks the queue running empty, not each
        // byte sent.
        QTRY_COMPARE(line.count(CommEvents::comEvSend), 1);
    }

    void transmitQueueTakesWholeTextsOrNothing()
    {
        PortOnPty line;
        line.open();
        // Nothing leaves until the event loop runs, so the queue fills here.
        line.port.setOutput(std::string(line.port.OutBufferSize() - 4, 'x'));
        QCOMPARE(line.port.OutBufferCount(), line.port.OutBufferSize() - 4);
        // Four bytes of room are left for eight. None of them is queued, not even the four that
        // would fit, so the count stays the same and comEventTxFull is raised.
        line.port.setOutput(std::string(8, 'y'));
        QCOMPARE(line.port.OutBufferCount(), line.port.OutBufferSize() - 4);

        // Asks for four bytes more than were queued, so that any y that slipped in would show up.
        const std::string received = line.pty.readFromMaster(line.port.OutBufferSize());
        QCOMPARE(received, std::string(line.port.OutBufferSize() - 4, 'x'));
        QCOMPARE(line.count(CommEvents::comEventTxFull), 1);
    }

    void receivedCharactersRaiseTheReceiveEventAndAreKept()
    {
        PortOnPty line;
        line.open();
        line.pty.writeToMaster("hello");
        // The five bytes may come in more than one read, so at least one event is asked for and
        // the count is awaited separately.
        QTRY_VERIFY(line.count(CommEvents::comEvReceive) >= 1);
        QTRY_COMPARE(line.port.InBufferCount(), 5);
        QCOMPARE(line.count(CommEvents::comEventRxOver), 0);
    }

    void burstBeyondTheReceiveBufferOverflowsOnceAndStaysBounded()
    {
        PortOnPty line;
        line.open();
        for (int i = 0; i < 64; ++i) {
            // 64 writes of 4096 bytes make 256 KiB, far beyond the buffer, yet the overflow is to
            // be told once and not once for each read.
            line.pty.writeToMaster(std::string(4096, 'g'));
        }
        QTRY_COMPARE(line.count(CommEvents::comEventRxOver), 1);
        // The check above passes as soon as the count is 1; this wait gives a second report time
        // to appear.
        QTest::qWait(100);
        QCOMPARE(line.count(CommEvents::comEventRxOver), 1);
        QCOMPARE(line.port.InBufferCount(), line.port.InBufferSize());
        QVERIFY(line.port.PortOpen());
    }

    void whatTheFarEndSendsIsTakenExactlyAndInOrder_data() { addArrivingBytesRows(); }

    void whatTheFarEndSendsIsTakenExactlyAndInOrder()
    {
        QFETCH(QList<QByteArray>, pieces);

        PortOnPty line;
        line.port.setSettings("115200,n,8,1");
        line.open();
        std::string sent;
        for (const QByteArray& piece : pieces) {
            sent += piece.toStdString();
            line.pty.writeToMaster(piece.toStdString());
            // Waiting here keeps the pieces apart, so each reaches the port as a separate arrival.
            // The count is that of everything sent so far, so a row's pieces together must fit the
            // receive buffer.
            QTRY_COMPARE(line.port.InBufferCount(), static_cast<int>(sent.size()));
        }
        QCOMPARE(line.port.Input(), sent);
        QCOMPARE(line.port.InBufferCount(), 0);
        QCOMPARE(line.port.Input(), std::string());
    }

    void anOverflowKeepsTheFirstBytesAndIsToldAgainOnceTaken()
    {
        PortOnPty line;
        line.open();
        std::string arrived(line.port.InBufferSize() + 500, '\0');
        for (std::size_t i = 0; i < arrived.size(); ++i) {
            // The low byte of i * 7 repeats only every 256 bytes, for example 3 at i = 37 (259 -
            // 256), so a lost or moved byte shows in the comparison.
            arrived[i] = static_cast<char>(i * 7);
        }
        line.pty.writeToMaster(arrived);
        QTRY_COMPARE(line.count(CommEvents::comEventRxOver), 1);
        QCOMPARE(line.port.InBufferCount(), line.port.InBufferSize());
        QCOMPARE(line.port.Input(), arrived.substr(0, line.port.InBufferSize()));

        // Input has emptied the buffer and ended the first filling, so one byte past the size is
        // enough for a second report.
        line.pty.writeToMaster(std::string(line.port.InBufferSize() + 1, 'x'));
        QTRY_COMPARE(line.count(CommEvents::comEventRxOver), 2);
        QCOMPARE(line.port.Input(), std::string(line.port.InBufferSize(), 'x'));
    }

    void aFloodNobodyReadsKeepsNoMoreThanTheBuffer()
    {
        if (!kResidentMemoryIsMeaningful) {
            QSKIP("resident memory says nothing under AddressSanitizer");
        }
        PortOnPty line;
        line.port.setRThreshold(0); // as a caller that never reads sets it
        line.open();
        // Measured after opening, so that what the opening itself allocates is not counted.
        const long before = residentKiB();
        const std::string chunk(64 * 1024, 'f');
        for (int i = 0; i < 64; ++i) {
            line.pty.writeToMaster(chunk);
        }
        // The limit is 1024 KiB against 4096 KiB sent: keeping the flood would break it, while the
        // 64 KiB chunk and small allocations fit under it.
        QTRY_COMPARE(line.count(CommEvents::comEventRxOver), 1);
        // 4 MiB arrived; what the program keeps of it is the buffer's 1 KiB.
        QVERIFY2(residentKiB() - before < 1024,
                 qPrintable(QString::number(residentKiB() - before)));
        QCOMPARE(line.port.InBufferCount(), line.port.InBufferSize());
        QCOMPARE(line.count(CommEvents::comEvReceive), 0);
        QVERIFY(line.port.PortOpen());
    }

    void discardingDropsWhatArrivedAndWhatTheDriverHolds()
    {
        PortOnPty line;
        line.open();
        line.pty.writeToMaster("stale");
        QTRY_COMPARE(line.port.InBufferCount(), 5);
        // Not read yet: nothing reads until the event loop runs.
        line.pty.writeToMaster("older");
        // By now stale is in the port's own buffer and older is still with the driver, so both
        // places have to be emptied.
        line.port.discardInput();
        QCOMPARE(line.port.InBufferCount(), 0);

        // The zero count above says nothing about older. Had the driver kept it, its five bytes
        // would come ahead of the five sent here and ten would be returned.
        QCOMPARE(line.receivedAfterSending(":ok\r\n"), std::string(":ok\r\n"));
    }

    void openingStartsWithNothingReceived()
    {
        PortOnPty line;
        line.open();
        line.pty.writeToMaster("last opening's");
        QTRY_COMPARE(line.port.InBufferCount(), 14);
        line.port.setPortOpen(false);
        // Sent while the port was closed, held for whoever opens it next.
        line.pty.writeToMaster("while closed");
        // Opening has to drop two leftovers: the 14 bytes never taken from the port, and those the
        // terminal held while it was closed.
        line.open();
        QCOMPARE(line.port.InBufferCount(), 0);

        QCOMPARE(line.receivedAfterSending("\n"), std::string("\n"));
    }

    void whatCameBeforeAHangUpIsToldFirstAndStaysToBeTaken()
    {
        PortOnPty line;
        line.open();
        line.pty.writeToMaster("00001000.000000\n");
        // Waiting for all 16 bytes makes sure that they were read, and their event raised, before
        // the far end goes away.
        QTRY_COMPARE(line.port.InBufferCount(), 16);
        line.pty.closeMaster();

        QTRY_COMPARE(line.count(CommEvents::deviceLost), 1);
        QCOMPARE(line.events,
                 (std::vector<std::int16_t>{CommEvents::comEvReceive, CommEvents::deviceLost}));
        QVERIFY(!line.port.PortOpen());
        // Losing the device closes the port but does not empty its buffer.
        QCOMPARE(line.port.Input(), std::string("00001000.000000\n"));
    }

    void hangUpIsReportedOnceAndClosesThePort()
    {
        PortOnPty line;
        line.open();
        line.pty.closeMaster();

        QTRY_COMPARE(line.count(CommEvents::deviceLost), 1);
        QVERIFY(!line.port.PortOpen());
        // A hung-up descriptor keeps polling as ready, so a port that went on watching it would
        // report the loss again within this time.
        QTest::qWait(200);
        QCOMPARE(line.count(CommEvents::deviceLost), 1);
        QCOMPARE(line.events.size(), 1u);
    }

    void nextOpenAfterAHangUpWorks()
    {
        auto first = std::make_unique<PseudoTerminal>();
        std::string device = first->slavePath();
        // Captures device by reference, so the second opening gets the new path only if the port
        // looks it up at each opening.
        SystemSerialPort port([&](std::int16_t) { return device; });
        int lost = 0;
        port.setOnComm([&] { lost += port.CommEvent() == CommEvents::deviceLost; });
        QVERIFY(!port.setPortOpen(true));
        first->closeMaster();
        QTRY_COMPARE(lost, 1);

        PseudoTerminal second;
        device = second.slavePath();
        QVERIFY(!port.setPortOpen(true));
        for (const char byte : kTenMegahertz) {
            port.setOutput(std::string_view(&byte, 1));
        }
        QCOMPARE(second.readFromMaster(8), kTenMegahertz);
    }

    void closingLeavesNoLockFileBehind()
    {
        std::string lockFile;
        {
            // The port is still open when this scope ends, so it is its destruction, not
            // setPortOpen(false), that has to remove the lock file.
            PortOnPty line;
            line.open();
            lockFile = line.pty.lockFilePath();
            // Without this check the last one would also pass if no lock file had ever been made.
            QVERIFY2(std::filesystem::exists(lockFile), lockFile.c_str());
        }
        QVERIFY(!std::filesystem::exists(lockFile));
    }
};

ORLEND_TEST_GUILESS_MAIN(SystemSerialPortTest)
#include "tst_systemserialport.moc"

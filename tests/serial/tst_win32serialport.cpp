// The Windows port reading COM1, which the test's runner (loopback-com1.py)
// makes a pseudo-terminal whose far end sends back what it receives: what
// the port writes comes back to it, through wine's serial driver.
#include "ArrivingBytes.h"
#include "CommEvents.h"
#include "TestSuite.h"
#include "Win32SerialPort.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

namespace {

// Collects the event codes in the order the port raises them; the handler is given no code, so it
// asks CommEvent() at each call. The handler keeps a pointer to this object, so the fixture has to
// stay where it was built.
struct PortOnLoopback
{
    Win32SerialPort port{[](std::int16_t) { return std::string("COM1"); }};
    std::vector<std::int16_t> events;

    explicit PortOnLoopback(std::int16_t threshold = 1)
    {
        port.setSettings("115200,n,8,1");
        port.setRThreshold(threshold);
        port.setOnComm([this] { events.push_back(port.CommEvent()); });
    }

    void open()
    {
        const auto failure = port.setPortOpen(true);
        QVERIFY2(!failure, failure ? failure->reason.c_str() : "");
    }

    // Puts the bytes on the line and lets them leave, the event loop aside.
    void send(const std::string& bytes)
    {
        port.setOutput(bytes);
        QVERIFY(port.drainOutput());
    }

    int count(std::int16_t event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

} // namespace

class Win32SerialPortTest : public QObject
{
    Q_OBJECT

private slots:
    void whatComesBackIsTakenExactlyAndInOrder_data() { addArrivingBytesRows(); }

    void whatComesBackIsTakenExactlyAndInOrder()
    {
        QFETCH(QList<QByteArray>, pieces);

        PortOnLoopback line;
        line.open();
        std::string sent;
        for (const QByteArray& piece : pieces) {
            sent += piece.toStdString();
            line.send(piece.toStdString());
            // Nothing is taken until all pieces are in, so the count to wait for is the sum so
            // far: pieces of 2 and 3 bytes wait for 2, then for 5.
            QTRY_COMPARE(line.port.InBufferCount(), static_cast<int>(sent.size()));
        }
        QCOMPARE(line.port.Input(), sent);
        QCOMPARE(line.port.InBufferCount(), 0);
        QTRY_VERIFY(line.count(CommEvents::comEvReceive) >= 1);
    }

    void theReceiveEventComesAtTheThreshold()
    {
        PortOnLoopback line(5);
        line.open();
        line.send("abc");
        QTRY_COMPARE(line.port.InBufferCount(), 3);
        // Three bytes are below the threshold of 5. Delivering what is posted lets an event raised
        // too early be counted before the check for none.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(line.count(CommEvents::comEvReceive), 0);
        line.send("de");
        QTRY_COMPARE(line.count(CommEvents::comEvReceive), 1);
        QCOMPARE(line.port.Input(), std::string("abcde"));
    }

    void anOverflowKeepsTheFirstBytesAndIsToldAgainOnceTaken()
    {
        PortOnLoopback line;
        line.open();
        std::string sent;
        // Three runs of different letters, 1500 bytes in all, which has to exceed InBufferSize();
        // the letters show which bytes were kept.
        for (const char fill : {'a', 'b', 'c'}) {
            sent += std::string(500, fill);
            line.send(std::string(500, fill));
        }
        QTRY_COMPARE(line.count(CommEvents::comEventRxOver), 1);
        QCOMPARE(line.port.Input(), sent.substr(0, line.port.InBufferSize()));

        // Input() has emptied the buffer, so the next overflow is a new event and the count goes
        // from 1 to 2.
        for (int i = 0; i < 3; ++i) {
            line.send(std::string(500, 'x'));
        }
        QTRY_COMPARE(line.count(CommEvents::comEventRxOver), 2);
        QVERIFY(line.port.PortOpen());
    }

    void discardingDropsWhatArrivedAndWhatTheDriverHolds()
    {
        PortOnLoopback line;
        line.open();
        line.send("stale");
        QTRY_COMPARE(line.port.InBufferCount(), 5);
        // Back at the driver while the event loop, where the port reads,
        // waits.
        line.send("older");
        // Sleeping blocks this thread without running the event loop. QTest::qWait() would let the
        // port read the bytes, and the driver's share of the discarding would go untested.
        QThread::msleep(300);
        line.port.discardInput();
        QCOMPARE(line.port.InBufferCount(), 0);

        line.send(":ok\r\n");
        // At least 5, then a further wait: bytes left over from before the discard get time to
        // turn up and spoil the comparison.
        QTRY_VERIFY(line.port.InBufferCount() >= 5);
        QTest::qWait(100);
        QCOMPARE(line.port.Input(), std::string(":ok\r\n"));
    }

    void openingStartsWithNothingReceived()
    {
        PortOnLoopback line;
        line.open();
        line.send("last opening's");
        QTRY_COMPARE(line.port.InBufferCount(), 14);
        // The 14 bytes are left untaken, so only closing and opening again can have emptied the
        // buffer.
        line.port.setPortOpen(false);
        line.open();
        QCOMPARE(line.port.InBufferCount(), 0);
    }
};

ORLEND_TEST_GUILESS_MAIN(Win32SerialPortTest)
#include "tst_win32serialport.moc"

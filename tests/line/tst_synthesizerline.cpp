// The synthesizer's line as a mode owns it, on a fake port: configured once
// where it is made, its device chosen and its port closed by the line alone.
#include "FakeSerialPort.h"
#include "SynthesizerLine.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using Calls = std::vector<std::string>;

namespace {

// The calls in the order the fake port logs them when a line is made. callsAfterConfiguration()
// skips as many as are listed here, so the list must match what the line does.
const Calls kConfiguration = {"CommPort=1", "Settings=9600,n,8,1", "RThreshold=1", "SThreshold=1"};

// A line on a fake port whose calls outlive it.
struct Made
{
    // The port is created by its own initializer before the line takes ownership of it, which
    // holds only while port is declared above line.
    explicit Made(const std::string& device = {}) : line(std::unique_ptr<SerialPort>(port), device)
    {
    }

    // Owned by the line; this pointer is for looking at the port and is good only as long as the
    // line lives.
    FakeSerialPort* port = new FakeSerialPort;
    // Shares the log itself, not a copy, so calls made later show up here, even those made while
    // the port is being destroyed.
    std::shared_ptr<const Calls> calls = port->log;
    SynthesizerLine line;

    // The calls since the line was made.
    Calls callsAfterConfiguration() const
    {
        // Needs a log at least as long as the configuration, which the line's constructor
        // provides.
        return {calls->begin() + static_cast<std::ptrdiff_t>(kConfiguration.size()), calls->end()};
    }
    // Puts a frame on the line and waits until it has left.
    void sendFrame()
    {
        // Set by the listener once the pacer knows what became of the frame. Waiting for it keeps
        // the frame's own port calls out of what a test counts afterwards.
        bool left = false;
        FramePacer::Listener listener;
        listener.done = [&left](const FrameFate&) { left = true; };
        QVERIFY(!line.pacer().submit(7'000'000, std::move(listener)));
        QTRY_VERIFY(left);
    }
};

} // namespace

// Test columns carry their values as Qt meta types, so both types are declared as such; the macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Calls)

class SynthesizerLineTest : public QObject
{
    Q_OBJECT

private slots:
    void theLineConfiguresItsPortOnceAndLeavesItClosed_data()
    {
        QTest::addColumn<std::string>("device");
        QTest::addColumn<Calls>("after");
        QTest::addColumn<std::string>("inUse");
        // With no Device call the port number of the configuration stands, and the device told is
        // /dev/ttyS0.
        QTest::newRow("port 1") << std::string() << Calls{} << std::string("/dev/ttyS0");
        QTest::newRow("a device named")
            << std::string("/dev/ttyUSB0") << Calls{"Device=/dev/ttyUSB0"}
            << std::string("/dev/ttyUSB0");
    }

    void theLineConfiguresItsPortOnceAndLeavesItClosed()
    {
        QFETCH(std::string, device);
        QFETCH(Calls, after);
        QFETCH(std::string, inUse);
        Made made(device);
        Calls expected = kConfiguration;
        expected.insert(expected.end(), after.begin(), after.end());
        // The whole log is compared, so a setting made twice or an opening of the port would fail
        // here.
        QCOMPARE(*made.calls, expected);
        QVERIFY(!made.port->open);
        QCOMPARE(made.line.port().device(), inUse);
    }

    void closingClosesAnOpenPortOnceAndLeavesAClosedOneUntouched_data()
    {
        QTest::addColumn<bool>("frameSent");
        QTest::addColumn<Calls>("atClose");
        // One entry for two calls of close(): the second finds the port closed and does nothing.
        QTest::newRow("after a frame") << true << Calls{"PortOpen=false"};
        QTest::newRow("without a frame") << false << Calls{};
    }

    void closingClosesAnOpenPortOnceAndLeavesAClosedOneUntouched()
    {
        QFETCH(bool, frameSent);
        QFETCH(Calls, atClose);
        Made made;
        if (frameSent) {
            made.sendFrame();
        }
        // Sending a frame logs calls of its own; counting from here leaves only those that close()
        // makes.
        const auto before = static_cast<std::ptrdiff_t>(made.calls->size());
        made.line.close();
        made.line.close(); // as a second end of the same run would
        QCOMPARE(Calls(made.calls->begin() + before, made.calls->end()), atClose);
        QVERIFY(!made.port->open);
    }

    // The order in the first row is the rule: the old device is released before the new name is
    // set. Choosing the device already in use makes no call at all, so an open port stays open.
    void choosingAnotherDeviceReleasesTheOpenPortFirst_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<std::string>("chosen");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Calls>("calls");
        QTest::newRow("another, open") << true << std::string("/dev/ttyUSB1") << true
                                       << Calls{"PortOpen=false", "Device=/dev/ttyUSB1"};
        QTest::newRow("another, closed")
            << false << std::string("/dev/ttyUSB1") << true << Calls{"Device=/dev/ttyUSB1"};
        QTest::newRow("the one in use") << true << std::string("/dev/ttyS0") << false << Calls{};
    }

    void choosingAnotherDeviceReleasesTheOpenPortFirst()
    {
        QFETCH(bool, open);
        QFETCH(std::string, chosen);
        QFETCH(bool, changed);
        QFETCH(Calls, calls);
        Made made;
        // Opened behind the line's back, which leaves no entry in the log; the rows list only what
        // use() does.
        made.port->open = open;
        // use() tells whether the device changed, not whether the port was open.
        QCOMPARE(made.line.port().use(chosen), changed);
        QCOMPARE(made.callsAfterConfiguration(), calls);
        QCOMPARE(made.line.port().device(), chosen);
    }

    void theLinesEventsAreToldWithTheirCode()
    {
        Made made;
        QSignalSpy events(&made.line.port(), &LinePort::lineEvent);
        made.port->raiseEvent(1004);
        made.port->raiseEvent(2);
        // No waiting: the signal is emitted within raiseEvent(), once for each event and in their
        // order.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0][0].value<std::int16_t>(), std::int16_t{1004});
        QCOMPARE(events[1][0].value<std::int16_t>(), std::int16_t{2});
    }
};

ORLEND_TEST_GUILESS_MAIN(SynthesizerLineTest)
#include "tst_synthesizerline.moc"

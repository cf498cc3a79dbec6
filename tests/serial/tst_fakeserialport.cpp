// The fake port's receiving side beside the machine's port on a
// pseudo-terminal: what later tests script on the fake is what the real port
// does with the same bytes.
#include "CommEvents.h"
#include "FakeSerialPort.h"
#include "PseudoTerminal.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"

#include <QCoreApplication>
#include <QTest>

using Events = std::vector<std::int16_t>;
// Runs the same arrivals through the machine's port and the fake and holds both to one list of
// expected events, so a difference between them fails one row of a pair. ReceivingPort opens
// either port and records what its callback tells; the two classes under it differ in how the
// bytes get in. The last test drives the fake alone, where each output takes the next scripted
// reply and the event loop delivers it.
Q_DECLARE_METATYPE(Events)

namespace {

constexpr std::int16_t R = CommEvents::comEvReceive;

// Bytes arriving at a port, and the events told once they have.
struct Arrival
{
    std::string bytes;
    // Counted from the opening and not for this arrival alone: a second arrival that raises one
    // event is written {R, R}.
    Events eventsSoFar;
};
using Arrivals = std::vector<Arrival>;

// Either port, opened, with what it tells recorded.
class ReceivingPort
{
public:
    virtual ~ReceivingPort() = default;
    virtual SerialPort& port() = 0;
    // Makes the bytes arrive and waits until the port has them.
    virtual void arrive(const std::string& bytes, int countAfter) = 0;

    Events events;

    void open(std::int16_t threshold)
    {
        port().setRThreshold(threshold);
        // Set before the port opens, so that no event can come before there is someone to record
        // it.
        port().setOnComm([this] { events.push_back(port().CommEvent()); });
        QVERIFY(!port().setPortOpen(true));
    }
};

class MachinePort final : public ReceivingPort
{
public:
    SerialPort& port() override { return m_port; }
    void arrive(const std::string& bytes, int countAfter) override
    {
        m_pty.writeToMaster(bytes);
        // The bytes pass through the kernel and arrive in their own time. The count is of
        // everything unread, as the test reads nothing between arrivals.
        QTRY_COMPARE(m_port.InBufferCount(), countAfter);
        // The events it raised, delivered.
        QCoreApplication::sendPostedEvents();
    }

private:
    PseudoTerminal m_pty;
    // Declared after the pseudo-terminal, so it is destroyed first and never outlives the line it
    // has open.
    SystemSerialPort m_port{[this](std::int16_t) { return m_pty.slavePath(); }};
};

class FakePort final : public ReceivingPort
{
public:
    SerialPort& port() override { return m_port; }
    // The count is not needed: the bytes are handed straight to the fake, with nothing to wait
    // for.
    void arrive(const std::string& bytes, int) override { m_port.receive(bytes); }

private:
    FakeSerialPort m_port;
};

} // namespace

// Outside the unnamed namespace, because the macro specialises a Qt template, which must be done
// at global scope.
Q_DECLARE_METATYPE(Arrivals)

class FakeSerialPortTest : public QObject
{
    Q_OBJECT

private slots:
    void receivesAsTheMachinePortDoes_data()
    {
        QTest::addColumn<bool>("fake");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<Arrivals>("arrivals");

        // With a threshold of 5, three bytes raise nothing, five raise the first event and a sixth
        // raises another: what counts is the unread total, not the bytes since the last event.
        const struct
        {
            const char* name;
            int threshold;
            Arrivals arrivals;
        } cases[] = {
            {"no threshold", 0, {{"ab", {}}, {"cd", {}}}},
            {"each arrival at one", 1, {{":ok\r\n", {R}}, {"\n", {R, R}}}},
            {"not before the threshold", 5, {{"abc", {}}, {"de", {R}}, {"f", {R, R}}}},
        };
        for (const auto& each : cases) {
            for (const bool fake : {false, true}) {
                QTest::addRow("%s, %s", each.name, fake ? "fake" : "machine")
                    << fake << each.threshold << each.arrivals;
            }
        }
    }

    void receivesAsTheMachinePortDoes()
    {
        QFETCH(bool, fake);
        QFETCH(int, threshold);
        QFETCH(Arrivals, arrivals);

        std::unique_ptr<ReceivingPort> line;
        if (fake) {
            line = std::make_unique<FakePort>();
        } else {
            line = std::make_unique<MachinePort>();
        }
        line->open(static_cast<std::int16_t>(threshold));
        std::string sent;
        for (const Arrival& arrival : arrivals) {
            sent += arrival.bytes;
            line->arrive(arrival.bytes, static_cast<int>(sent.size()));
            QCOMPARE(line->events, arrival.eventsSoFar);
        }
        // One read takes all the arrivals joined in order, and leaves the buffer empty.
        QCOMPARE(line->port().Input(), sent);
        QCOMPARE(line->port().InBufferCount(), 0);
    }

    void eachOutputIsAnsweredByTheNextReplyFromTheEventLoop()
    {
        FakeSerialPort port;
        port.setRThreshold(1);
        Events events;
        port.setOnComm([&] { events.push_back(port.CommEvent()); });
        port.replies = {{":ok\r\n", 0}, {"00001000.000000\n", 20}};
        QVERIFY(!port.setPortOpen(true));

        port.setOutput(":w23=100000,0.\r\n");
        // A device answers after the write, never inside it.
        QCOMPARE(port.InBufferCount(), 0);
        QTRY_COMPARE(port.InBufferCount(), 5);
        QCOMPARE(port.Input(), std::string(":ok\r\n"));
        port.setOutput("RMF\n");
        // The first reply has been read, so these 16 bytes are the second one alone.
        QTRY_COMPARE(port.InBufferCount(), 16);
        QCOMPARE(port.Input(), std::string("00001000.000000\n"));
        port.setOutput("RMF\n"); // nothing scripted: no answer
        // Gives a mistaken reply time to come; without the wait, the zero below would prove
        // nothing.
        QTest::qWait(50);
        QCOMPARE(port.InBufferCount(), 0);
        QCOMPARE(events, (Events{R, R}));
    }
};

ORLEND_TEST_GUILESS_MAIN(FakeSerialPortTest)
#include "tst_fakeserialport.moc"

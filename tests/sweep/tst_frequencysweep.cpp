// Sweeps on a fake port with a short frame time, so that what ends them can
// be seen.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "FrequencySweep.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Lets QVariant carry the ending, which is how QSignalSpy stores signal arguments.
Q_DECLARE_METATYPE(FrequencySweep::Ending)

namespace {

// The whole chain from port to sweep. Member order matters: each part is built on the ones above
// it, and the spies are attached before any test can start the sweep.
struct Sweep
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, 5ms};
    FrequencySweep sweep{pacer};
    QSignalSpy sent{&sweep, &FrequencySweep::frameSent};
    QSignalSpy finished{&sweep, &FrequencySweep::finished};

    FrequencySweep::Ending ending() const
    {
        // Needs at least one finished signal, so tests wait for or check the count first.
        return finished.last().at(0).value<FrequencySweep::Ending>();
    }
};

} // namespace

class FrequencySweepTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<FrequencySweep::Ending>(); }

    void aSweepSendsEveryStepAndEnds()
    {
        Sweep run;
        // start returns a refusal, so an empty result means that the sweep is running.
        QVERIFY(!run.sweep.start({1000, 1040, 10, 1ms, 2}));
        QTRY_COMPARE(run.finished.size(), 1);
        QCOMPARE(run.ending(), FrequencySweep::Ending::Done);
        // 1000 to 1040 in steps of 10 is five frequencies, both ends included; two passes make ten
        // frames.
        QCOMPARE(run.sent.size(), 10);
        QCOMPARE(run.sent.last().at(0).value<std::int32_t>(), 1040);
        QCOMPARE(run.action.lastSent(), 1040);
        QVERIFY(!run.sweep.isRunning());
    }

    void aFrameFromAnotherCallerEndsIt()
    {
        Sweep run;
        // A thousand steps at 10 ms take about ten seconds, so the sweep cannot run out before the
        // other frame arrives.
        QVERIFY(!run.sweep.start({1000, 2000, 1, 10ms, 0}));
        QTRY_VERIFY(run.sent.size() >= 2);
        QVERIFY(!run.pacer.submit(7'074'000, {})); // the Set button, a remote client
        QTRY_COMPARE(run.finished.size(), 1);
        QCOMPARE(run.ending(), FrequencySweep::Ending::Overtaken);
        QTRY_COMPARE(run.action.lastSent(), 7'074'000);
        // Long enough for several more steps, so a sweep still alive would show in lastSent.
        QTest::qWait(50);
        QCOMPARE(run.action.lastSent(), 7'074'000); // nothing of the sweep after it
    }

    void stopEndsItAtOnce()
    {
        Sweep run;
        QVERIFY(!run.sweep.start({1000, 2000, 1, 10ms, 0}));
        run.sweep.stop();
        // Compared without waiting: finished must have been emitted by the time stop returns.
        QCOMPARE(run.finished.size(), 1);
        QCOMPARE(run.ending(), FrequencySweep::Ending::Stopped);
        const auto sent = run.sent.size();
        QTest::qWait(50);
        QCOMPARE(run.sent.size(), sent);
    }

    void aLineThatTakesNothingEndsItAndDropsTheFrame()
    {
        Sweep run;
        run.port.holdsOutput = true;
        QVERIFY(!run.sweep.start({1000, 2000, 1, 1ms, 1}));
        // Waits for the sweep to give up by itself; nothing here stops it.
        QTRY_COMPARE_WITH_TIMEOUT(run.finished.size(), 1, 5000);
        QCOMPARE(run.ending(), FrequencySweep::Ending::LineNotTakingData);
        QCOMPARE(run.sent.size(), 1);
        QCOMPARE(run.port.outBufferCount, 0);
    }

    // The port opens, but its queue has no room for the first frame.
    void aFirstFrameRefusedByThePortIsTheStartsRefusal()
    {
        Sweep run;
        run.port.holdsOutput = true;
        // 511 of 512 bytes are taken, leaving room for one byte, too little for a frame.
        run.port.outBufferCount = run.port.OutBufferSize() - 1;
        const auto refused = run.sweep.start({1000, 2000, 10, 1ms, 1});
        QVERIFY(refused && std::holds_alternative<TransmitQueueFull>(*refused));
        QVERIFY(!run.sweep.isRunning());
        QCOMPARE(run.finished.size(), 0); // told once, by start's answer
    }

    void endsOutsideTheRangeAreRefusedBeforeAnythingIsSent()
    {
        Sweep run;
        // The start is in range and only the end is above 16777215. It must be refused now, not
        // when the sweep gets there.
        const auto refused = run.sweep.start({16'000'000, 17'000'000, 1000, 1ms, 1});
        QVERIFY(refused && std::holds_alternative<OutOfRange>(*refused));
        QVERIFY(run.port.output().empty());
        QVERIFY(!run.sweep.isRunning());
    }
};

ORLEND_TEST_GUILESS_MAIN(FrequencySweepTest)
#include "tst_frequencysweep.moc"

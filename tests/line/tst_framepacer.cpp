// What every caller's frame goes through, on a fake port with a long frame
// time so that what is written, what waits and what fails can be seen.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "LinePacing.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Long enough that a second submission made right after the first still finds the line busy and
// has to wait.
constexpr auto kFrameTime = 50ms;

// One caller's view: what was written for it and what became of its frame.
struct Caller
{
    std::vector<std::int32_t> written;
    std::vector<FrameFate> fates;

    // Both callbacks hold a pointer to this Caller, so it must stay where it is for as long as the
    // pacer may still call them.
    FramePacer::Listener listener()
    {
        return {[this](const FrameSent& sent) { written.push_back(sent.frequencyHz); },
                [this](const FrameFate& fate) { fates.push_back(fate); }};
    }
};

// The members are built in the order written, so the port exists before the action that uses it
// and the action before the pacer; reordering them would break that.
struct Line
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, kFrameTime};
};

} // namespace

// Each test builds its own Line, so no stall or waiting frame carries over to the next. Where a
// fate is awaited, a QTRY macro is used because it runs the event loop; a plain comparison would
// give the pacer no chance to go on.
class FramePacerTest : public QObject
{
    Q_OBJECT

private slots:
    void aFrameOnAFreeLineIsWrittenAtOnceAndToldWhenItHasLeft()
    {
        Line line;
        // The fake keeps the bytes in its output buffer, so the frame counts as written but not
        // yet as left.
        line.port.holdsOutput = true;
        Caller button;
        // submit returns a refusal or nothing, so an empty result means the frame was accepted. On
        // a free line the written callback has already run by the time it returns.
        QVERIFY(!line.pacer.submit(2'000'000, button.listener()));
        QCOMPARE(button.written, std::vector<std::int32_t>{2'000'000});
        QVERIFY(button.fates.empty());
        QCOMPARE(line.pacer.latestFrequency(), 2'000'000);

        line.port.outBufferCount = 0; // the line takes it
        QTRY_COMPARE(button.fates.size(), std::size_t(1));
        QCOMPARE(button.fates[0].kind, FrameFate::Kind::Left);
        QCOMPARE(button.fates[0].frequencyHz, 2'000'000);
    }

    void framesInOneStallAreToldAsOneStallAndTheNextStallIsANewOne()
    {
        Line line;
        line.port.holdsOutput = true;
        Caller button;
        // Only 1000 reaches the port; 2000 waits and 3000 takes its place. All three submissions
        // must still get their fate.
        for (const std::int32_t hertz : {1000, 2000, 3000}) {
            QVERIFY(!line.pacer.submit(hertz, button.listener()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(button.fates.size(), std::size_t(3), 5000);
        for (const FrameFate& fate : button.fates) {
            QCOMPARE(fate.kind, FrameFate::Kind::NotTaken);
            QCOMPARE(fate.stallNumber, button.fates[0].stallNumber);
        }
        QCOMPARE(line.port.outBufferCount, 0); // nothing of it goes out later
        // After a stall nothing is known to be set, so the frequency recorded at submission is
        // withdrawn.
        QCOMPARE(line.pacer.latestFrequency(), std::nullopt);

        QVERIFY(!line.pacer.submit(4000, button.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(button.fates.size(), std::size_t(4), 5000);
        // The number lets a caller report one stall once, however many frames it took down, and
        // still notice the next.
        QVERIFY(button.fates[3].stallNumber != button.fates[0].stallNumber);
    }

    void theNewestReplacesAWaitingFrameAndItsCallersHearOfIt()
    {
        Line line;
        Caller first, second, third;
        QVERIFY(!line.pacer.submit(1000, first.listener()));
        QVERIFY(!line.pacer.submit(2000, second.listener())); // waits
        QVERIFY(!line.pacer.submit(3000, third.listener()));  // replaces it
        QTRY_COMPARE(third.fates.size(), std::size_t(1));
        QCOMPARE(second.fates.size(), std::size_t(1));
        // The second caller asked for 2000 but is told 3000, the frame that really went out.
        // Callers must read the frequency from the fate and not assume their own.
        QCOMPARE(second.fates[0].frequencyHz, 3000);
        QCOMPARE(second.written, std::vector<std::int32_t>{3000});
        QCOMPARE(first.fates[0].frequencyHz, 1000);
        // A frame is eight bytes, each written with its own call, so 16 calls show that 2000 never
        // reached the port.
        QCOMPARE(line.port.outputCalls().size(), std::size_t(16)); // two frames
    }

    void framesNeverFollowSoonerThanAFrameTime()
    {
        Line line;
        Caller caller;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!line.pacer.submit(1000, caller.listener()));
        QVERIFY(!line.pacer.submit(2000, caller.listener()));
        QTRY_COMPARE(caller.written.size(), std::size_t(2));
        // The clock starts before the first frame is written, so it cannot show less than the real
        // gap; the one millisecond allows for elapsed() counting whole milliseconds.
        QVERIFY(clock.elapsed() >= kFrameTime.count() - 1);
    }

    void aCallerMaySubmitFromItsOwnAnswer()
    {
        Line line;
        Caller later;
        std::vector<std::int32_t> leftFirst;
        FramePacer::Listener chaining;
        // Only done is set, so the pacer must also cope with a listener whose other callback is
        // empty.
        chaining.done = [&](const FrameFate& fate) {
            leftFirst.push_back(fate.frequencyHz);
            // This runs while the pacer is still handing out fates, so submit must work in the
            // middle of that. A failing QVERIFY here leaves only the lambda, which is why the
            // checks after the wait are needed as well.
            QVERIFY(!line.pacer.submit(2000, later.listener()));
        };
        QVERIFY(!line.pacer.submit(1000, std::move(chaining)));
        QTRY_COMPARE(later.fates.size(), std::size_t(1));
        QCOMPARE(leftFirst, std::vector<std::int32_t>{1000});
        QCOMPARE(later.fates[0].kind, FrameFate::Kind::Left);
        QCOMPARE(later.fates[0].frequencyHz, 2000);
    }

    // As a modal box does: a listener that runs an event loop of its own
    // until a person answers. The line and the other callers go on.
    void aListenerInANestedEventLoopHoldsNeitherTheLineNorTheOtherCallers()
    {
        Line line;
        line.port.holdsOutput = true;
        Caller first, sameFrame, meanwhile;
        bool sameFrameToldInTheBox = false;
        std::size_t bytesWrittenInTheBox = 0;
        qint64 msUntilWrittenInTheBox = -1;
        FramePacer::Listener box;
        box.done = [&](const FrameFate&) {
            QEventLoop loop;
            QElapsedTimer clock;
            // Submitted from inside the nested loop, once the box is already open. The clock
            // starts here so that it measures only the wait for 3000.
            QTimer::singleShot(10, &loop, [&] {
                clock.start();
                QVERIFY(!line.pacer.submit(3000, meanwhile.listener()));
            });
            // The other caller's fate is looked at before the loop may quit, so the flag proves it
            // was told while the box was open. The time starts at -1 and keeps its first reading.
            const auto poll = [&] {
                sameFrameToldInTheBox = sameFrameToldInTheBox || !sameFrame.fates.empty();
                if (msUntilWrittenInTheBox < 0 && !meanwhile.written.empty()) {
                    msUntilWrittenInTheBox = clock.elapsed();
                }
                if (!meanwhile.fates.empty()) {
                    bytesWrittenInTheBox = line.port.output().size();
                    loop.quit();
                }
            };
            QTimer poller;
            QObject::connect(&poller, &QTimer::timeout, &loop, poll);
            poller.start(1);
            // Ends the box if the line never moves on. The outer wait of 6000 ms is longer, so the
            // test fails with a message instead of hanging.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
        };
        QVERIFY(!line.pacer.submit(1000, first.listener()));
        QVERIFY(!line.pacer.submit(2000, std::move(box)));       // waits
        // The same frequency joins the waiting frame, giving it two listeners. The first of them
        // blocks in its nested loop, and the second must not have to wait for it.
        QVERIFY(!line.pacer.submit(2000, sameFrame.listener())); // one frame with it
        // 1000 leaves; 2000 follows a frame time later, and leaves as written.
        line.port.holdsOutput = false;
        line.port.outBufferCount = 0;

        QTRY_VERIFY_WITH_TIMEOUT(!meanwhile.fates.empty(), 6000);
        QVERIFY(sameFrameToldInTheBox);
        // The frames for 1000, 2000 and 3000 at eight bytes each; the shared 2000 is written once.
        QCOMPARE(bytesWrittenInTheBox, std::size_t(3 * 8));
        // Written while the box was open, in its turn: a frame time after the
        // one before, give or take a busy machine, and well before a line
        // that takes nothing would be given up.
        QVERIFY2(msUntilWrittenInTheBox >= 0 &&
                     msUntilWrittenInTheBox < (LinePacing::kStalledAfter / 2).count(),
                 qPrintable(QString::number(msUntilWrittenInTheBox)));
        QCOMPARE(meanwhile.fates[0].kind, FrameFate::Kind::Left);
        QCOMPARE(meanwhile.fates[0].frequencyHz, 3000);
        QCOMPARE(first.fates.size(), std::size_t(1));
        QCOMPARE(sameFrame.fates.size(), std::size_t(1));
        QCOMPARE(sameFrame.fates[0].frequencyHz, 2000);
    }

    void aFateNamesTheDeviceItsFrameWentTo()
    {
        Line line;
        line.port.holdsOutput = true;
        line.port.lineTakesData = false;
        line.port.setDevice("/dev/ttyUSB0");
        Caller caller;
        QVERIFY(!line.pacer.submit(1000, caller.listener()));
        // The name has to be kept when the frame is written; asking the port when the fate is told
        // would give ttyUSB1.
        line.port.setDevice("/dev/ttyUSB1"); // another port chosen meanwhile
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(1), 5000);
        QCOMPARE(caller.fates[0].kind, FrameFate::Kind::NotTaken);
        QCOMPARE(caller.fates[0].device, std::string("/dev/ttyUSB0"));
    }

    void refusalsComeBackAtOnceAndNothingIsWritten()
    {
        Line line;
        Caller caller;
        // One above 16777215, the highest frequency a frame can carry.
        const auto outOfRange = line.pacer.submit(16'777'216, caller.listener());
        QVERIFY(outOfRange && std::holds_alternative<OutOfRange>(*outOfRange));
        line.port.nextOpenFailure = PortFailure{PortFailure::Kind::NotFound, "/dev/ttyUSB0", ""};
        const auto noPort = line.pacer.submit(1000, caller.listener());
        QVERIFY(noPort && std::holds_alternative<PortFailure>(*noPort));
        QVERIFY(line.port.output().empty());
        // Two frame times are enough for a frame queued by mistake to be written and show up in
        // the checks that follow.
        QTest::qWait(2 * kFrameTime.count());
        QVERIFY(caller.fates.empty());
        // Refused frames are not counted, and the return value is the only answer the caller gets.
        QCOMPARE(line.pacer.submissions(), std::uint64_t(0));
    }
};

ORLEND_TEST_GUILESS_MAIN(FramePacerTest)
#include "tst_framepacer.moc"

// Remote sets on the line, on a fake port with a long frame time so
// that what waits and what goes out can be seen.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "LineTarget.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Twelve times the real frame time of 8334 µs checked at the end, so sets made in a row all fall
// within the first frame's time. The waits below are counted in multiples of it.
constexpr auto kFrameTime = 100ms;

// Reads the frequency back from bytes 2 to 7, one hexadecimal digit in each, the lowest digit in
// byte 2; bytes 0 and 1 are passed over. For 1000 (0x3E8) bytes 4, 3 and 2 hold 3, 14 and 8: 3 *
// 16 + 14 = 62, then 62 * 16 + 8 = 1000. The frame must hold at least eight bytes.
std::int32_t frequencyOf(const std::string& frame)
{
    std::int32_t value = 0;
    for (int i = 7; i >= 2; --i) {
        value = value * 16 + frame[static_cast<std::size_t>(i)];
    }
    return value;
}

// Each member is built from the one above it, so their order here is the order of construction and
// must stay.
struct Remote
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, kFrameTime};
    LineTarget setter{pacer};
    // The answers, in the order they came: {hertz asked for, error}.
    std::vector<std::pair<double, int>> answers;

    // Keeps the hertz asked for beside the error, so that a set answered by another set's frame
    // can still be told apart. The callback holds this, so a Remote must stay in place while an
    // answer is pending.
    void set(double hertz)
    {
        setter.setFrequency(hertz,
                            [this, hertz](int error) { answers.emplace_back(hertz, error); });
    }

    // Cuts everything the port was given since the start into frames of eight bytes; a shorter
    // rest at the end is left out. Comparisons are therefore with the whole history, not with what
    // came since the last look.
    std::vector<std::int32_t> frames() const
    {
        std::vector<std::int32_t> sent;
        const std::string bytes = port.output();
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            sent.push_back(frequencyOf(bytes.substr(at, 8)));
        }
        return sent;
    }
};

using Answers = std::vector<std::pair<double, int>>;

} // namespace

class RigctlLineTargetTest : public QObject
{
    Q_OBJECT

private slots:
    // Four sets within one frame time make two frames: the first finds the line free, and each
    // later one takes the single waiting place from the one before.
    void theLatestWaitsBehindTheFrameOnTheLineAndTheRestAreDropped()
    {
        Remote remote;
        QSignalSpy sent(&remote.setter, &LineTarget::frequencySent);
        for (const double hertz : {1000.0, 2000.0, 3000.0, 4000.0}) {
            remote.set(hertz);
        }
        // The first went at once; 4000 waits; 2000 and 3000 are gone.
        QCOMPARE(remote.frames(), std::vector<std::int32_t>{1000});
        // Already the waiting set's frequency, though only 1000 has been written.
        QCOMPARE(remote.setter.frequency(), 4000);

        QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 4000}));
        // Waited for apart from the frames, as an answer comes only when its frame has left the
        // port, not when it is written.
        QTRY_COMPARE(remote.answers.size(), std::size_t(4));
        // Time enough for a frame of 2000 or 3000 to show up if one were still queued.
        QTest::qWait(3 * kFrameTime.count());
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 4000}));
        // The replaced sets are answered with the frame that replaced them.
        QCOMPARE(remote.answers, (Answers{{1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}}));
        // Signalled for each frame, not for each set: four answers, two signals.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1][0].value<std::int32_t>(), 4000);
    }

    void aSetAfterTheLineIsFreeGoesAtOnce()
    {
        Remote remote;
        remote.set(1000);
        QTRY_COMPARE(remote.answers.size(), std::size_t(1)); // it has left
        // The answer alone does not free the line, since a frame time must also pass between
        // frames; 20 ms are added as a margin.
        QTest::qWait(kFrameTime.count() + 20);               // at least a frame time since
        remote.set(2000);
        // Compared without retrying: the frame has to be written within set() itself.
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
    }

    // Both remote sets get the same answer, so one column serves for the two.
    void aRemoteSetWaitingWhenSetIsPressedIsAnsweredByWhatTheLineGot_data()
    {
        QTest::addColumn<bool>("lineTakesData");
        QTest::addColumn<int>("answer");
        QTest::newRow("the line takes the press's frame") << true << RigError::kOk;
        QTest::newRow("the line takes nothing") << false << RigError::kTimeout;
    }

    // The press goes to the pacer directly and not through the setter, yet the remote set it
    // replaces must still be answered, with the fate of the press's frame.
    void aRemoteSetWaitingWhenSetIsPressedIsAnsweredByWhatTheLineGot()
    {
        QFETCH(bool, lineTakesData);
        QFETCH(int, answer);
        Remote remote;
        remote.port.holdsOutput = !lineTakesData;
        remote.set(1000);
        remote.set(2000);                        // waits
        // A result that tests false means the frame was accepted; the empty listener asks for no
        // word of its fate.
        QVERIFY(!remote.pacer.submit(5000, {})); // the Set button, replacing it
        // In the failing row the answers come only when the line has timed out, so the wait has to
        // be longer than that.
        QTRY_COMPARE_WITH_TIMEOUT(remote.answers.size(), std::size_t(2), 5000);
        QCOMPARE(remote.answers, (Answers{{1000, answer}, {2000, answer}}));
        if (lineTakesData) {
            QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 5000}));
            // The setter follows what the line got, even from a press that it did not ask for
            // itself.
            QCOMPARE(remote.setter.frequency(), 5000);
        } else {
            // 1000 was written to the port and so shows in its output, but it never left the
            // buffer. 5000 was not written at all, and with no frame gone the frequency stays 0.
            QCOMPARE(remote.frames(), std::vector<std::int32_t>{1000});
            QCOMPARE(remote.setter.frequency(), 0);
        }
    }

    void aSetIsAnsweredOnlyOnceItsFrameHasLeftThePort()
    {
        Remote remote;
        QSignalSpy sent(&remote.setter, &LineTarget::frequencySent);
        // The fake port now records what is written but keeps it in its buffer, which sets being
        // written apart from having left.
        remote.port.holdsOutput = true;
        remote.set(1000);
        QCOMPARE(remote.frames(), std::vector<std::int32_t>{1000});
        // The passing of frame times must not count as the frame's leaving; only the emptied
        // buffer does.
        QTest::qWait(3 * kFrameTime.count());
        QVERIFY(remote.answers.empty());
        QCOMPARE(sent.size(), 0);

        remote.port.outBufferCount = 0; // the line takes it
        QTRY_COMPARE(remote.answers, (Answers{{1000, 0}}));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(remote.setter.frequency(), 1000);
    }

    void aLineThatTakesNothingTimesTheSetsOutAndDropsTheirFrames()
    {
        Remote remote;
        remote.set(1000);
        QTRY_COMPARE(remote.answers.size(), std::size_t(1));
        remote.port.holdsOutput = true;
        remote.set(2000);
        // Retried, because the frame time of 1000 may still be running when 2000 is set.
        QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
        remote.set(3000); // waits behind 2000, which never leaves

        QTRY_COMPARE_WITH_TIMEOUT(
            remote.answers,
            (Answers{{1000, 0}, {2000, RigError::kTimeout}, {3000, RigError::kTimeout}}), 5000);
        // The stuck frame is thrown away as the last thing done to the port; left in the buffer,
        // it could go out after its set was answered with a timeout.
        QCOMPARE(remote.port.calls().back(), std::string("Discard"));
        QCOMPARE(remote.port.outBufferCount, 0);
        // 3000 is answered without having been written: it fails along with the frame it waited
        // behind.
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
        // What the synthesizer outputs is still the last frame that left.
        QCOMPARE(remote.setter.frequency(), 1000);
    }

    void theLineGoingAnswersByWhetherTheFrameHadLeft_data()
    {
        // How many bytes of the second frame are still in the buffer at the hang-up: 8 is the
        // whole frame, 0 none of it.
        QTest::addColumn<int>("unsentAtHangUp"); // -1: the transmit queue is full
        QTest::addColumn<int>("answer");
        // The frequency the setter tells afterwards: 2000 if the second frame got out, otherwise
        // still the first one's 1000.
        QTest::addColumn<int>("onTheLine");
        QTest::newRow("the device went with the frame") << 8 << RigError::kIo << 1000;
        QTest::newRow("the frame had left before the hang-up") << 0 << RigError::kOk << 2000;
        QTest::newRow("the transmit queue is full") << -1 << RigError::kIo << 1000;
    }

    void theLineGoingAnswersByWhetherTheFrameHadLeft()
    {
        QFETCH(int, unsentAtHangUp);
        QFETCH(int, answer);
        QFETCH(int, onTheLine);
        Remote remote;
        remote.set(1000);
        QTRY_COMPARE(remote.answers.size(), std::size_t(1));
        if (unsentAtHangUp >= 0) {
            remote.port.holdsOutput = true;
            remote.set(2000);
            QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
            // Hung up, with what of the frame had not left by then.
            remote.port.outBufferCount = unsentAtHangUp;
            // The count is set first and no event is handled in between, so whoever looks at the
            // closed port finds the count that belongs to it.
            remote.port.open = false;
        } else {
            // Leaves room for 4 bytes, too little for a frame of 8.
            remote.port.outBufferCount = remote.port.OutBufferSize() - 4;
            // Lets the first frame's time run out, so that the set meets the full queue and not
            // the wait between frames.
            QTest::qWait(kFrameTime.count() + 20);
            remote.set(2000);
        }
        QTRY_COMPARE(remote.answers, (Answers{{1000, 0}, {2000, answer}}));
        QCOMPARE(remote.setter.frequency(), onTheLine);
    }

    void refusalsAnswerAtOnceWithHamlibsNumbers_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<int>("failure"); // -1: the port opens
        QTest::addColumn<int>("answer");

        // 2^24, one more than the six hexadecimal digits of a frame can hold (16777215).
        QTest::newRow("out of range") << 16777216.0 << -1 << RigError::kInvalidArgument;
        QTest::newRow("negative") << -5.0 << -1 << RigError::kInvalidArgument;
        QTest::newRow("port missing")
            << 1000.0 << int(PortFailure::Kind::NotFound) << RigError::kIo;
        QTest::newRow("port held by another program")
            << 1000.0 << int(PortFailure::Kind::InUse) << RigError::kBusBusy;
    }

    void refusalsAnswerAtOnceWithHamlibsNumbers()
    {
        QFETCH(double, hertz);
        QFETCH(int, failure);
        QFETCH(int, answer);

        Remote remote;
        // The failure is laid ready before the first set, as it is that set which opens the port.
        if (failure >= 0) {
            remote.port.nextOpenFailure =
                PortFailure{static_cast<PortFailure::Kind>(failure), "/dev/ttyUSB0", "reason"};
        }
        remote.set(hertz);
        // No waiting here: a refusal is answered before set() returns, and exactly once.
        QCOMPARE(remote.answers, (Answers{{hertz, answer}}));
        QVERIFY(remote.port.output().empty());
        QCOMPARE(remote.setter.frequency(), 0);
    }

    // 80 bits at 9600 bit/s take 8333.3 µs, rounded up to 8334; rounded down, the next frame could
    // start before the last one had ended.
    void theFrameTimeIsTheLines()
    {
        // 8 bytes of 10 bits at 9600 bit/s.
        QCOMPARE(FramePacer::synthesizerFrameTime(), 8334us);
    }
};

ORLEND_TEST_GUILESS_MAIN(RigctlLineTargetTest)
#include "tst_rigctllinetarget.moc"

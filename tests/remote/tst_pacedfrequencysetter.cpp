// Remote sets against the line's rate, on a fake port with a long frame time
// so that what waits and what goes out can be seen.
#include "FakeSerialPort.h"
#include "PacedFrequencySetter.h"
#include "SetFrequencyAction.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr auto kFrameTime = 100ms;

// Reads the frequency back from a frame. Characters 2 to 7 hold six hexadecimal digits as plain
// values 0 to 15, the lowest first, so the loop runs from the end. For 1000 (0x3E8) they are 8,
// 14, 3, 0, 0, 0, and value grows 3, 62, 1000. The first two characters are not looked at.
std::int32_t frequencyOf(const std::string& frame)
{
    std::int32_t value = 0;
    for (int i = 7; i >= 2; --i) {
        value = value * 16 + frame[static_cast<std::size_t>(i)];
    }
    return value;
}

// The members are built in the order written, each on a reference to the one before, and destroyed
// in reverse. Moving port below action or setter would hand out a reference to an object not yet
// built.
struct Remote
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    PacedFrequencySetter setter{action, kFrameTime};
    // The answers, in the order they came: {hertz asked for, error}.
    std::vector<std::pair<double, int>> answers;

    // The callback keeps this and writes to answers, so a Remote has to stay where it is while a
    // set is unanswered.
    void set(double hertz)
    {
        setter.setFrequency(hertz,
                            [this, hertz](int error) { answers.emplace_back(hertz, error); });
    }

    // Cuts everything written to the port into frames of 8 bytes and leaves out an incomplete
    // tail. A frame counts from the moment it is written, even if it is still queued or is
    // discarded later.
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

class PacedFrequencySetterTest : public QObject
{
    Q_OBJECT

private slots:
    void theLatestWaitsBehindTheFrameOnTheLineAndTheRestAreDropped()
    {
        Remote remote;
        QSignalSpy sent(&remote.setter, &PacedFrequencySetter::frequencySent);
        // The four sets follow each other without a turn of the event loop, well inside one frame
        // time, so the last three meet a busy line.
        for (const double hertz : {1000.0, 2000.0, 3000.0, 4000.0}) {
            remote.set(hertz);
        }
        // The first went at once; 4000 waits; 2000 and 3000 are gone.
        QCOMPARE(remote.frames(), std::vector<std::int32_t>{1000});
        // frequency() already gives the waiting value, before its frame has been written.
        QCOMPARE(remote.setter.frequency(), 4000);

        QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 4000}));
        QTRY_COMPARE(remote.answers.size(), std::size_t(4));
        // Three more frame times give a dropped set the chance to show up as a late frame.
        QTest::qWait(3 * kFrameTime.count());
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 4000}));
        // The replaced sets are answered with the frame that replaced them.
        QCOMPARE(remote.answers, (Answers{{1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}}));
        // The signal counts frames, not sets: four sets were answered, but two frames left.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1][0].value<std::int32_t>(), 4000);
    }

    void aSetAfterTheLineIsFreeGoesAtOnce()
    {
        Remote remote;
        remote.set(1000);
        // The 20 ms beyond the frame time are a margin, so that the line is surely free again.
        QTest::qWait(kFrameTime.count() + 20);
        remote.set(2000);
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
    }

    // The press goes through the action itself, past the setter. The waiting 2000 must not follow
    // it on the line, or the synthesizer would end on a frequency older than the user's, yet its
    // client still has to get an answer.
    void aPressOfSetAfterAWaitingRemoteSetIsTheLastOnTheLine()
    {
        Remote remote;
        remote.set(1000);
        remote.set(2000); // waits
        // The digit groups "0", "005" and "000" make 5000.
        remote.action.run({"0", "005", "000"}, ".");
        QTRY_COMPARE(remote.answers.size(), std::size_t(2));
        QTest::qWait(2 * kFrameTime.count());
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 5000}));
        QCOMPARE(remote.setter.frequency(), 5000);
    }

    void aSetIsAnsweredOnlyOnceItsFrameHasLeftThePort()
    {
        Remote remote;
        QSignalSpy sent(&remote.setter, &PacedFrequencySetter::frequencySent);
        // Written bytes now stay counted in outBufferCount, as on a line that takes nothing.
        remote.port.holdsOutput = true;
        remote.set(1000);
        QCOMPARE(remote.frames(), std::vector<std::int32_t>{1000});
        // Time alone must not bring the answer: three frame times pass with the frame still
        // queued.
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
        QTest::qWait(kFrameTime.count() + 20);
        // 3000 is not written at all, and its set fails together with the one it waits for.
        remote.set(3000); // waits behind 2000, which never leaves

        QTRY_COMPARE_WITH_TIMEOUT(
            remote.answers,
            (Answers{{1000, 0}, {2000, RigError::kTimeout}, {3000, RigError::kTimeout}}), 5000);
        // The queued frame is thrown away as the last act on the port. Otherwise 2000 could still
        // reach the synthesizer after its client had been told of a timeout.
        QCOMPARE(remote.port.calls().back(), std::string("Discard"));
        QCOMPARE(remote.port.outBufferCount, 0);
        QCOMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
        // What the synthesizer outputs is still the last frame that left.
        QCOMPARE(remote.setter.frequency(), 1000);
    }

    void tunedFrequenciesArePacedAndToldApartFromRemoteOnes()
    {
        Remote remote;
        QSignalSpy remoteSent(&remote.setter, &PacedFrequencySetter::frequencySent);
        QSignalSpy tunedSent(&remote.setter, &PacedFrequencySetter::tunedFrequencySent);
        for (const std::int32_t hertz : {1000, 2000, 3000}) {
            // An empty result means that the frequency was taken; a refusal would come back as an
            // outcome.
            QVERIFY(!remote.setter.tune(hertz));
        }
        // Tuned values share the rule of the remote sets: 2000 is replaced by 3000 while 1000
        // occupies the line.
        QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 3000}));
        QTRY_COMPARE(tunedSent.size(), 2);
        QCOMPARE(tunedSent[1][0].value<std::int32_t>(), 3000);
        QCOMPARE(remoteSent.size(), 0);

        // A client's set replaces a waiting tuned one and is the client's.
        QTest::qWait(kFrameTime.count() + 20);
        // The pause above has freed the line, so 4000 goes out at once and 5000 is the one that
        // waits.
        QVERIFY(!remote.setter.tune(4000));
        QVERIFY(!remote.setter.tune(5000)); // waits
        remote.set(6000);
        QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 3000, 4000, 6000}));
        // The frame belongs to whoever set it last: 6000 took the place of a tuned value but is
        // reported by frequencySent.
        QTRY_COMPARE(remoteSent.size(), 1);
        QCOMPARE(remoteSent[0][0].value<std::int32_t>(), 6000);
    }

    void aTunedFrequencyRefusedOrLostIsSaid()
    {
        Remote remote;
        QSignalSpy lost(&remote.setter, &PacedFrequencySetter::tuningLost);
        // 16,777,216 is one above the highest frequency. tune has no callback, so a refusal is
        // returned on the spot, while a frame lost later is reported by the tuningLost signal.
        const std::optional<SetOutcome> refused = remote.setter.tune(16'777'216);
        QVERIFY(refused && std::holds_alternative<OutOfRange>(*refused));
        QVERIFY(remote.frames().empty());

        remote.port.holdsOutput = true;
        QVERIFY(!remote.setter.tune(1000));
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
        QCOMPARE(remote.port.outBufferCount, 0); // nothing of it later
    }

    void writesThatFailAreAnsweredWithTheirError_data()
    {
        QTest::addColumn<bool>("portGone"); // else the transmit queue is full
        QTest::newRow("the device went away with the frame") << true;
        QTest::newRow("the transmit queue is full") << false;
    }

    void writesThatFailAreAnsweredWithTheirError()
    {
        QFETCH(bool, portGone);
        Remote remote;
        remote.set(1000);
        QTRY_COMPARE(remote.answers.size(), std::size_t(1));
        if (portGone) {
            // Holding the output keeps the frame of 2000 in the queue until the port goes away
            // below.
            remote.port.holdsOutput = true;
            remote.set(2000);
            QTRY_COMPARE(remote.frames(), (std::vector<std::int32_t>{1000, 2000}));
            remote.port.open = false; // with the frame still queued
        } else {
            // Room for 4 bytes is left, half a frame, so the next frame of 8 does not fit.
            remote.port.outBufferCount = remote.port.OutBufferSize() - 4;
            QTest::qWait(kFrameTime.count() + 20);
            remote.set(2000);
        }
        QTRY_COMPARE(remote.answers, (Answers{{1000, 0}, {2000, RigError::kIo}}));
        // Neither failure may move the reported frequency: 1000 is the last one that left.
        QCOMPARE(remote.setter.frequency(), 1000);
    }

    void refusalsAnswerAtOnceWithHamlibsNumbers_data()
    {
        QTest::addColumn<double>("hertz");
        // The failure kind travels as an int so that -1 can stand beside the enumerators for no
        // failure.
        QTest::addColumn<int>("failure"); // -1: the port opens
        QTest::addColumn<int>("answer");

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
        if (failure >= 0) {
            remote.port.nextOpenFailure =
                PortFailure{static_cast<PortFailure::Kind>(failure), "/dev/ttyUSB0", "reason"};
        }
        remote.set(hertz);
        // Compared without waiting, since a refusal is answered inside setFrequency, before it
        // returns.
        QCOMPARE(remote.answers, (Answers{{hertz, answer}}));
        QVERIFY(remote.port.output().empty());
        QCOMPARE(remote.setter.frequency(), 0);
    }

    // 80 bits at 9600 bit/s take 8333.3 microseconds. The value is rounded up to 8334, since
    // rounding down would pace frames slightly faster than the line carries them.
    void theFrameTimeIsTheLines()
    {
        // 8 bytes of 10 bits at 9600 bit/s.
        QCOMPARE(PacedFrequencySetter::synthesizerFrameTime(), 8334us);
    }
};

QTEST_GUILESS_MAIN(PacedFrequencySetterTest)
#include "tst_pacedfrequencysetter.moc"

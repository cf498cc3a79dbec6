// SCPI's frequencies and sweeps on the line, on a fake port with a
// long frame time: what each is told, in the English of instrument errors,
// naming the port; on a generator's line, its channel's settings and its
// fine frequencies, each told once the unit holds it, and what it holds.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "GeneratorLine.h"
#include "LineTarget.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

constexpr auto kFrameTime = 50ms;

// What an outcome says: "reached", "not settable", or the fault's text.
std::string described(const ScpiLineOutcome& outcome)
{
    if (std::holds_alternative<ScpiReachedLine>(outcome)) {
        return "reached";
    }
    if (std::holds_alternative<ScpiNotSettable>(outcome)) {
        return "not settable";
    }
    return std::get<ScpiLineFault>(outcome).what;
}

struct Lab
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, kFrameTime};
    LineTarget target{pacer};
    std::vector<std::string> outcomes;

    ScpiTarget::Done record()
    {
        return [this](const ScpiLineOutcome& outcome) { outcomes.push_back(described(outcome)); };
    }

    Lab() { port.setDevice("/dev/ttyUSB0"); }
};

// A JDS6600 on a fake port that answers its model (unless it is no JDS6600
// at all), then the replies given.
struct GeneratorLab
{
    explicit GeneratorLab(std::vector<std::string> replies, bool isJds6600 = true)
    {
        port->setDevice("/dev/ttyUSB0");
        port->setRThreshold(1);
        if (isJds6600) {
            replies.insert(replies.begin(), {":r00=60.", ":r20=1,0."});
        }
        for (const std::string& reply : replies) {
            port->replies.push_back({reply + "\r\n", 0});
        }
    }

    FakeSerialPort* port = new FakeSerialPort;
    GeneratorLine line{std::unique_ptr<SerialPort>(port),
                       std::get<GeneratorChoice>(readGeneratorChoice("jds6600"))};
    LineTarget target{line.frequencyLine()};
    std::vector<std::string> outcomes;

    ScpiTarget::Done record()
    {
        return [this](const ScpiLineOutcome& outcome) { outcomes.push_back(described(outcome)); };
    }
};

} // namespace

class ScpiLineTargetTest : public QObject
{
    Q_OBJECT

private slots:
    void aFrequencyIsToldWhatBecameOfItsFrame_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<int>("failure"); // -1: the port opens
        QTest::addColumn<bool>("lineTakesData");
        QTest::addColumn<std::string>("outcome");
        const auto row = [](const char* name, double hertz, int failure, bool takes,
                            std::string outcome) {
            QTest::newRow(name) << hertz << failure << takes << outcome;
        };
        row("it left the port", 1000, -1, true, "reached");
        row("the line took nothing", 1000, -1, false, "/dev/ttyUSB0 took nothing for a second");
        row("beyond the setup's range", 16777216, -1, true, "not settable");
        row("the port is missing", 1000, int(PortFailure::Kind::NotFound), true,
            "/dev/ttyUSB0 is not there");
        row("another program holds the port", 1000, int(PortFailure::Kind::InUse), true,
            "/dev/ttyUSB0 is held by another program");
    }

    void aFrequencyIsToldWhatBecameOfItsFrame()
    {
        QFETCH(double, hertz);
        QFETCH(int, failure);
        QFETCH(bool, lineTakesData);
        QFETCH(std::string, outcome);
        Lab lab;
        QSignalSpy sent(&lab.target, &LineTarget::frequencySent);
        if (failure >= 0) {
            lab.port.nextOpenFailure =
                PortFailure{static_cast<PortFailure::Kind>(failure), "/dev/ttyUSB0", "reason"};
        }
        lab.port.holdsOutput = !lineTakesData;
        lab.target.setFrequency(static_cast<std::int64_t>(hertz), lab.record());
        QTRY_COMPARE_WITH_TIMEOUT(lab.outcomes.size(), std::size_t(1), 5000);
        QCOMPARE(lab.outcomes.front(), outcome);
        QCOMPARE(sent.size(), outcome == "reached" ? 1 : 0);
    }

    // The synthesizer has no channel settings; a generator has them all.
    void onlyAGeneratorHasAChannel()
    {
        Lab lab;
        GeneratorLab generator({});
        for (const auto setting : {ScpiChannelSetting::Amplitude, ScpiChannelSetting::Offset,
                                   ScpiChannelSetting::Output, ScpiChannelSetting::Waveform}) {
            QVERIFY(!lab.target.channelRange(setting));
            QVERIFY(generator.target.channelRange(setting));
        }
        QCOMPARE(lab.target.frequencyResolutionPowerOfTen(), 0);
        lab.target.setChannel(ScpiChannelSetting::Output, 0, lab.record());
        QCOMPARE(lab.outcomes, std::vector<std::string>{"not settable"});
        QVERIFY(lab.port.output().empty());
    }

    // Each written, acknowledged and read back, in the order asked, then
    // told; what the unit reads back is what is told after.
    void aGeneratorsChannelIsToldWhatTheUnitHolds()
    {
        GeneratorLab lab({":ok", ":r25=1500.", ":ok", ":r20=0,0.", ":ok", ":r23=100002,0."});
        lab.target.setChannel(ScpiChannelSetting::Amplitude, 1'500'000, lab.record());
        lab.target.setChannel(ScpiChannelSetting::Output, 0, lab.record());
        lab.target.setFrequencyMicrohertz(1'000'015'000, lab.record());
        QVERIFY(lab.outcomes.empty());
        QTRY_COMPARE(lab.outcomes, (std::vector<std::string>{"reached", "reached", "reached"}));
        QCOMPARE(lab.port->output(), std::string(":r00=0.\r\n:r20=0.\r\n"
                                                 ":w25=1500.\r\n:r25=0.\r\n"
                                                 ":w20=0,0.\r\n:r20=0.\r\n"
                                                 ":w23=100002,0.\r\n:r23=0.\r\n"));
        QCOMPARE(lab.target.channelValue(ScpiChannelSetting::Amplitude), 1'500'000);
        QCOMPARE(lab.target.channelValue(ScpiChannelSetting::Output), 0);
        QCOMPARE(lab.target.frequencyMicrohertz(), 1'000'020'000);
        QCOMPARE(lab.target.frequencyResolutionPowerOfTen(), -2);
        // The JDS6600's offsets, now that the unit is known.
        QCOMPARE(lab.target.channelRange(ScpiChannelSetting::Offset)->highest, 9'990'000);
    }

    // Asked to read back, the unit tells what it holds, whoever set it.
    void aGeneratorReadsBackWhatItHolds()
    {
        GeneratorLab lab({":r23=100000,0.", ":r25=2000.", ":r27=1050.", ":r20=1,0."});
        lab.target.readBack(lab.record());
        QTRY_COMPARE(lab.outcomes, std::vector<std::string>{"reached"});
        QCOMPARE(lab.port->output(), std::string(":r00=0.\r\n:r20=0.\r\n"
                                                 ":r23=0.\r\n:r25=0.\r\n:r27=0.\r\n"
                                                 ":r20=0.\r\n"));
        QCOMPARE(lab.target.frequencyMicrohertz(), 1000 * 1'000'000);
        QCOMPARE(lab.target.channelValue(ScpiChannelSetting::Amplitude), 2'000'000);
        QCOMPARE(lab.target.channelValue(ScpiChannelSetting::Offset), 500'000);
        QCOMPARE(lab.target.channelValue(ScpiChannelSetting::Output), 1);

        // A silent unit: told once, for all four, within the timeout.
        GeneratorLab silent({});
        silent.target.readBack(silent.record());
        QTRY_COMPARE_WITH_TIMEOUT(silent.outcomes.size(), std::size_t(1), 10'000);
        QVERIFY2(silent.outcomes[0] != "reached", silent.outcomes[0].c_str());
    }

    // A reply that contradicts the set, garbage, or a unit of another kind
    // is the line's failure, in one line of English naming the port, as
    // SYSTem:ERRor? reads it; the value is not told as held.
    void aGeneratorsFailureIsOneLineOfTheQueue_data()
    {
        QTest::addColumn<std::vector<std::string>>("replies");
        QTest::addColumn<bool>("isJds6600");
        QTest::addColumn<std::string>("outcome");
        QTest::newRow("another value read back")
            << std::vector<std::string>{":ok", ":r25=1000."} << true
            << std::string("/dev/ttyUSB0 read back another value than the one set");
        QTest::newRow("garbage") << std::vector<std::string>{":ok", "\x85\xA5"} << true
                                 << std::string("/dev/ttyUSB0 answered what is no reply to the "
                                                "command");
        QTest::newRow("another kind of unit") << std::vector<std::string>(6, "FY6900-60M") << false
                                              << std::string("no JDS6600 answer on /dev/ttyUSB0");
    }
    void aGeneratorsFailureIsOneLineOfTheQueue()
    {
        QFETCH(std::vector<std::string>, replies);
        QFETCH(bool, isJds6600);
        QFETCH(std::string, outcome);
        GeneratorLab lab(replies, isJds6600);
        lab.target.setChannel(ScpiChannelSetting::Amplitude, 1'500'000, lab.record());
        QTRY_COMPARE_WITH_TIMEOUT(lab.outcomes.size(), std::size_t(1), 10'000);
        QCOMPARE(lab.outcomes[0], outcome);
        QVERIFY(!lab.target.channelValue(ScpiChannelSetting::Amplitude));
    }

    // A frequency within the family's reach that the unit, once it has told
    // its model, does not reach is not settable on it, and the error queue
    // says so in the generator's terms, not the synthesizer's setup's;
    // nothing of it is written.
    void aFrequencyTheModelDoesNotReachIsNotSettableOnTheGenerator()
    {
        GeneratorLab lab({});
        std::vector<ScpiLineOutcome> outcomes;
        lab.target.setFrequencyMicrohertz(
            70'000'000'000'000,
            [&outcomes](const ScpiLineOutcome& outcome) { outcomes.push_back(outcome); });
        QTRY_COMPARE(outcomes.size(), std::size_t(1));
        const auto* notSettable = std::get_if<ScpiNotSettable>(&outcomes[0]);
        QVERIFY(notSettable);
        QCOMPARE(notSettable->what, std::string("not settable on the generator on /dev/ttyUSB0"));
        QCOMPARE(lab.port->output(), std::string(":r00=0.\r\n:r20=0.\r\n"));
    }

    void aSweepIsToldWhenItEndsAndFollowedByTheWindow()
    {
        Lab lab;
        QSignalSpy sent(&lab.target, &LineTarget::frequencySent);
        lab.target.startSweep({1000, 1003, 1, 0us, 1}, lab.record());
        QVERIFY(lab.target.sweeping());
        QTRY_COMPARE_WITH_TIMEOUT(lab.outcomes, std::vector<std::string>{"reached"}, 5000);
        QVERIFY(!lab.target.sweeping());
        QCOMPARE(sent.size(), 4);

        // Stopped: told at once.
        lab.target.startSweep({1000, 2000, 1, 1s, 0}, lab.record());
        lab.target.stopSweep();
        QCOMPARE(lab.outcomes, (std::vector<std::string>{"reached", "reached"}));

        // An end the setup cannot output: refused before anything is sent.
        lab.target.startSweep({1000, 16777216, 1, 0us, 1}, lab.record());
        QCOMPARE(lab.outcomes.back(), std::string("not settable"));
        QVERIFY(!lab.target.sweeping());
    }
};

ORLEND_TEST_GUILESS_MAIN(ScpiLineTargetTest)
#include "tst_scpilinetarget.moc"

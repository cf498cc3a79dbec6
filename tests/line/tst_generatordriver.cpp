// The generators' driver on a fake port whose unit answers from a script:
// identification before any write, one command at a time, the newest value
// winning, and each way a set can fail.
#include "CommEvents.h"
#include "FakeSerialPort.h"
#include "GeneratorDriver.h"
#include "GeneratorLine.h"
#include "TestSuite.h"

#include <QTest>

#include <numeric>

using namespace std::chrono_literals;

namespace {

// Each silence costs a test this long. An unanswered UMO, sent three times, takes about 450 ms,
// well within the 5000 ms the longer waits allow.
constexpr auto kReplyTimeout = 150ms;
constexpr std::int64_t kHertz = 1'000'000; // in micro-hertz

using Kind = GeneratorFate::Kind;
using Setting = GeneratorSetting;

// A command the driver is expected to write and the unit's reply line
// ("" for FeelTech's bare LF, nothing for silence).
struct Turn
{
    std::string command;
    std::optional<std::string> reply;
};
using Script = std::vector<Turn>;

// One caller's view: what was written for it and what became of it.
struct Caller
{
    // The values told as written, in the order told; a set that was refused or stalled before its
    // turn adds none.
    std::vector<std::int64_t> written;
    std::vector<GeneratorFate> fates;

    // The callbacks hold a pointer to this Caller, so it must stay where it is until its last fate
    // has come. One Caller may hand out several listeners and collects the fates of all of them.
    GeneratorDriver::Listener listener()
    {
        return {[this](const GeneratorWritten& sent) { written.push_back(sent.value); },
                [this](const GeneratorFate& fate) { fates.push_back(fate); }};
    }
};

GeneratorChoice choice(const char* text)
{
    return std::get<GeneratorChoice>(readGeneratorChoice(text));
}

// The port is declared before the driver that is built on it, so it is there first and destroyed
// last.
struct Unit
{
    FakeSerialPort port;
    GeneratorDriver driver;
    // How many commands had been written each time a reply arrived.
    std::vector<std::size_t> writtenAtReply;
    std::size_t repliesEnd = 0;

    explicit Unit(const char* chosen, int replyAfterMs = 0)
        : driver(port, choice(chosen), kReplyTimeout)
    {
        port.setRThreshold(1); // an event for every character received
        // Just counts: the driver is not told of the event here, so with this fixture it has to
        // find the replies by its own look at the port. GeneratorLine is what forwards the event.
        port.onComm = [this] {
            if (port.commEvent == CommEvents::comEvReceive) {
                writtenAtReply.push_back(port.outputCalls().size());
            }
        };
        m_replyAfterMs = replyAfterMs;
    }

    // The unit answers these, in order, each line ended as its family ends it.
    void answers(const Script& script)
    {
        for (const Turn& turn : script) {
            // Collected over all calls, so a test can compare the port's whole output with it,
            // identification included.
            m_expected += turn.command;
            if (turn.reply) {
                // The family is read off the command: a JDS command ends in CR LF and so does its
                // reply, while FeelTech uses LF alone.
                const std::string end = turn.command.ends_with("\r\n") ? "\r\n" : "\n";
                port.replies.push_back({*turn.reply + end, m_replyAfterMs});
            }
        }
    }
    // A silence ends the script: nothing answers the commands after it.
    const std::string& expected() const { return m_expected; }

private:
    int m_replyAfterMs = 0;
    std::string m_expected;
};

// The identification for a set of 1 kHz: the wanted frequency itself is the probe, so the unit's
// own is not read. A script like this fits only a first set of that frequency.
const Script kFy6900{{"UMO\n", "FY6900-60M"},
                     {"RMN\n", "0"},
                     {"WMF1000.000000\n", ""},
                     {"RMF\n", "00001000.000000"}};
// Asked for another setting than the frequency: the unit's own is probed.
const Script kFy6900OwnFrequency{{"UMO\n", "FY6900-60M"},
                                 {"RMF\n", "00001000.000000"},
                                 {"RMN\n", "0"},
                                 {"WMF1000.000000\n", ""},
                                 {"RMF\n", "00001000.000000"}};
// The set proper repeats the probe's write and read-back even when the value is the same, so a
// first set of 1 kHz takes six commands.
const Script kFy6900Set1kHz{{"WMF1000.000000\n", ""}, {"RMF\n", "00001000.000000"}};

// A FY6900 asked and set to 1 kHz, its reply script used up.
void identify(Unit& unit)
{
    // Later tests build on what this leaves behind: a known model, 1 kHz as the last frequency
    // held and one submission counted.
    unit.answers(kFy6900);
    unit.answers(kFy6900Set1kHz);
    Caller first;
    QVERIFY(!unit.driver.submit(Setting::Frequency, 1000 * kHertz, first.listener()));
    QTRY_COMPARE(first.fates.size(), std::size_t(1));
    QCOMPARE(first.fates[0].kind, Kind::Holds);
}

} // namespace

// Lets QTest carry a Script as a table column. It has to stand outside the unnamed namespace,
// since it specialises a Qt template.
Q_DECLARE_METATYPE(Script)

class GeneratorDriverTest : public QObject
{
    Q_OBJECT

private slots:
    void aSetIsAskedForAfterTheModelAndDoneAsTheUnitHoldsIt_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<Script>("script");
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("sent"); // -1: nothing written
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("held"); // -1: none told
        QTest::addColumn<QString>("model");
        // A refused row expects nothing written, whatever its value; for the others a last
        // argument gives the value sent where rounding changes it.
        const auto row = [](const char* name, const char* chosen, Script script, Setting setting,
                            qint64 value, Kind kind, qint64 held, const char* model,
                            std::optional<qint64> sent = std::nullopt) {
            // What is sent is the value asked for, unless the row says otherwise.
            const qint64 written = kind == Kind::Refused ? -1 : sent.value_or(value);
            QTest::newRow(name) << QString(chosen) << script << int(setting) << value << written
                                << int(kind) << held << QString(model);
        };
        // The first script is taken by value, so the shared identification scripts stay as they
        // are.
        const auto join = [](Script a, const Script& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const Script jds6600{{":r00=0.\r\n", ":r00=60."}, {":r20=0.\r\n", ":r20=1,0."}};
        const Script psg9080{{":r00=0.\r\n", ":r00=80."}, {":r10=0.\r\n", ":r10=0,1."}};

        row("FY6900 frequency", "feeltech", join(kFy6900, kFy6900Set1kHz), Setting::Frequency,
            1000 * kHertz, Kind::Holds, 1000 * kHertz, "fy6900");
        // Written in volts as 2.5000 and read back as 25000 steps of 0.1 mV; both are 2'500'000
        // microvolts.
        row("FY6900 amplitude, read in 0.1 mV", "feeltech",
            join(kFy6900OwnFrequency, {{"WMA2.5000\n", ""}, {"RMA\n", "25000"}}),
            Setting::Amplitude, 2'500'000, Kind::Holds, 2'500'000, "fy6900");
        row("FY6900 output on", "feeltech",
            join(kFy6900OwnFrequency, {{"WMN1\n", ""}, {"RMN\n", "1"}}), Setting::Output, 1,
            Kind::Holds, 1, "fy6900");
        row("JDS6600 frequency", "jds6600",
            join(jds6600, {{":w23=100000,0.\r\n", ":ok"}, {":r23=0.\r\n", ":r23=100000,0."}}),
            Setting::Frequency, 1000 * kHertz, Kind::Holds, 1000 * kHertz, "jds6600");
        row("JDS6600 frequency at its 0.01 Hz", "jds6600",
            join(jds6600, {{":w23=100000,0.\r\n", ":ok"}, {":r23=0.\r\n", ":r23=100000,0."}}),
            Setting::Frequency, 1000 * kHertz + 4'000, Kind::Holds, 1000 * kHertz, "jds6600",
            1000 * kHertz);
        // 0.004 Hz above 60 MHz rounds down to the maximum and is accepted, so the model's limit
        // is applied to the rounded value. 6000000000 is 60 MHz in steps of 0.01 Hz.
        row("JDS6600 a hair above its maximum, rounded to it", "jds6600",
            join(jds6600,
                 {{":w23=6000000000,0.\r\n", ":ok"}, {":r23=0.\r\n", ":r23=6000000000,0."}}),
            Setting::Frequency, 60'000'000 * kHertz + 4'000, Kind::Holds, 60'000'000 * kHertz,
            "jds6600", 60'000'000 * kHertz);
        row("named PSG9080 amplitude", "jds6600:psg9080",
            join(psg9080, {{":w15=2500.\r\n", ":ok"}, {":r15=0.\r\n", ":r15=02500."}}),
            Setting::Amplitude, 2'500'000, Kind::Holds, 2'500'000, "psg9080");

        // The unit holds 60 kHz instead of 1 kHz, so the set fails, and the caller is told the
        // value found.
        row("another frequency read back", "feeltech",
            join(kFy6900, {{"WMF1000.000000\n", ""}, {"RMF\n", "00060000.000000"}}),
            Setting::Frequency, 1000 * kHertz, Kind::LineError, 60'000 * kHertz, "fy6900");
        row("an :ok without effect", "jds6600",
            join(jds6600, {{":w25=2500.\r\n", ":ok"}, {":r25=0.\r\n", ":r25=1000."}}),
            Setting::Amplitude, 2'500'000, Kind::LineError, 1'000'000, "jds6600");
        // The read-back is still asked for after the unreadable acknowledgement, but it does not
        // mend the set: although it reads 1 kHz, no held value is told.
        row("garbage for an acknowledgement", "feeltech",
            join(kFy6900, {{"WMF1000.000000\n", "\x80\x81"}, {"RMF\n", "00001000.000000"}}),
            Setting::Frequency, 1000 * kHertz, Kind::LineError, -1, "fy6900");
        // The script ends with the write: after 100 characters without a usable reply no read-back
        // is asked for.
        row("an acknowledgement longer than any reply", "feeltech",
            join(kFy6900, {{"WMF1000.000000\n", std::string(100, '0')}}), Setting::Frequency,
            1000 * kHertz, Kind::LineError, -1, "fy6900");
        // A read-back within a set is asked once; the three tries belong to the identification.
        row("a read-back that never comes", "jds6600",
            join(jds6600, {{":w23=100000,0.\r\n", ":ok"}, {":r23=0.\r\n", std::nullopt}}),
            Setting::Frequency, 1000 * kHertz, Kind::Stalled, -1, "jds6600");
        // 60.000001 MHz is below the family's 100 MHz, so submit() takes it. The model's 60 MHz,
        // known only after the identification, then refuses it, and the last WMF sent is the
        // probe's 1 kHz.
        row("above the maximum the unit told: not written", "feeltech", kFy6900OwnFrequency,
            Setting::Frequency, 60'000'001 * kHertz, Kind::Refused, -1, "fy6900");
        row("an offset below the model's lowest: not written", "jds6600", jds6600, Setting::Offset,
            -9'999'000, Kind::Refused, -1, "jds6600");
    }

    void aSetIsAskedForAfterTheModelAndDoneAsTheUnitHoldsIt()
    {
        QFETCH(QString, chosen);
        QFETCH(Script, script);
        QFETCH(int, setting);
        QFETCH(qint64, value);
        QFETCH(qint64, sent);
        QFETCH(int, kind);
        QFETCH(qint64, held);
        QFETCH(QString, model);
        Unit unit(qPrintable(chosen));
        unit.answers(script);
        Caller caller;
        // submit() returns a refusal or nothing; nothing means the set was taken and its fate
        // comes later through the listener.
        QVERIFY(!unit.driver.submit(Setting(setting), value, caller.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(1), 5000);
        const GeneratorFate& fate = caller.fates[0];
        QCOMPARE(int(fate.kind), kind);
        QCOMPARE(int(fate.setting), setting);
        // The table's -1 stands for a fate without a value.
        QCOMPARE(fate.value.value_or(-1), held);
        QCOMPARE(fate.device, std::string("/dev/ttyS0"));
        // Equal and not merely beginning alike: a command more, such as a repeated one, fails the
        // row.
        QCOMPARE(unit.port.output(), unit.expected());
        QVERIFY(unit.driver.unit());
        QCOMPARE(QString::fromUtf8(unit.driver.unit()->model->name), model);
        QCOMPARE(caller.written,
                 sent < 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{sent});
        // An unused reply would mean that the driver stopped before the script's end.
        QVERIFY(unit.port.replies.empty());
        QVERIFY(!unit.driver.busy());
    }

    // Nothing but the family's own questions goes to a unit that does not
    // answer as the family does, and everyone waiting hears it.
    void aUnitThatDoesNotAnswerAsItsFamilyIsToldAndNeverWrittenTo_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<Script>("script");
        QTest::addColumn<int>("failure");
        // All three tries stand in the script, so both a missing and a fourth UMO would show in
        // the output.
        QTest::newRow("FeelTech silent")
            << "feeltech"
            << Script{{"UMO\n", std::nullopt}, {"UMO\n", std::nullopt}, {"UMO\n", std::nullopt}}
            << int(IdentificationFailure::NoAnswer);
        QTest::newRow("FeelTech garbage")
            << "feeltech" << Script{{"UMO\n", "\x80\x81"}} << int(IdentificationFailure::NoAnswer);
        QTest::newRow("FeelTech overlong") << "feeltech" << Script{{"UMO\n", std::string(200, 'F')}}
                                           << int(IdentificationFailure::NoAnswer);
        QTest::newRow("FeelTech unknown model") << "feeltech" << Script{{"UMO\n", "FY3200S"}}
                                                << int(IdentificationFailure::UnknownModel);
        // A FeelTech model name is no reply to a register read. It counts as no answer and not as
        // an unknown model, since a JDS is never asked for a name.
        QTest::newRow("JDS answered as FeelTech")
            << "jds6600" << Script{{":r00=0.\r\n", "FY6900-60M"}}
            << int(IdentificationFailure::NoAnswer);
    }

    void aUnitThatDoesNotAnswerAsItsFamilyIsToldAndNeverWrittenTo()
    {
        QFETCH(QString, chosen);
        QFETCH(Script, script);
        QFETCH(int, failure);
        Unit unit(qPrintable(chosen));
        unit.port.setDevice("/dev/ttyUSB0");
        unit.answers(script);
        // Two settings, so that the second waits behind the first while the unit is being
        // identified and both must hear of the failure.
        Caller frequency, amplitude;
        QVERIFY(!unit.driver.submit(Setting::Frequency, 1000 * kHertz, frequency.listener()));
        QVERIFY(!unit.driver.submit(Setting::Amplitude, 1'000'000, amplitude.listener()));
        // The later of the two is waited for; the first must have been told by then, which the
        // loop below checks.
        QTRY_COMPARE_WITH_TIMEOUT(amplitude.fates.size(), std::size_t(1), 5000);
        for (const Caller* caller : {&frequency, &amplitude}) {
            QCOMPARE(caller->fates.size(), std::size_t(1));
            const GeneratorFate& fate = caller->fates[0];
            QCOMPARE(fate.kind, Kind::NotIdentified);
            QCOMPARE(int(fate.unidentified->failure), failure);
            QCOMPARE(fate.unidentified->family, choice(qPrintable(chosen)).family);
            QCOMPARE(fate.device, std::string("/dev/ttyUSB0"));
            QVERIFY(caller->written.empty());
        }
        QCOMPARE(QByteArray::fromStdString(unit.port.output()),
                 QByteArray::fromStdString(unit.expected()));
        // A failed identification leaves no model behind.
        QVERIFY(!unit.driver.unit());
        QVERIFY(!unit.driver.busy());
    }

    // Two models the registers cannot tell apart: the one the replies'
    // padding hints at, and that it was a guess, before anything is set.
    void theModelFoundIsToldWithHowItWasChosenBeforeTheFirstSet_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("choice");
        // The single 500 from register 20 tells the shifted map, and 10 gives its outputs. Both
        // models answer so far alike; the padding of register 13 is what separates them.
        const Script shifted{{":r00=0.\r\n", ":r00=80."},
                             {":r20=0.\r\n", ":r20=500."},
                             {":r10=0.\r\n", ":r10=0,1."}};
        Script padded = shifted, unpadded = shifted;
        padded.push_back({":r13=0.\r\n", ":r13=000001000000,0."});
        // The sine itself, which the unit leaves unanswered: the set ends as a stall, and the test
        // needs just the fate's arrival to know that all has been said.
        padded.push_back({":w11=0.\r\n", std::nullopt});
        unpadded.push_back({":r13=0.\r\n", ":r13=100000,0."});
        unpadded.push_back({":w11=0.\r\n", std::nullopt});
        QTest::newRow("zero padded") << padded << "psg9080" << int(ModelChoice::ZeroPaddedReplies);
        QTest::newRow("unpadded") << unpadded << "koolertron80"
                                  << int(ModelChoice::UnpaddedReplies);
    }

    void theModelFoundIsToldWithHowItWasChosenBeforeTheFirstSet()
    {
        QFETCH(Script, script);
        QFETCH(QString, model);
        QFETCH(int, choice);
        Unit unit("jds6600");
        unit.port.setDevice("/dev/ttyUSB0");
        unit.answers(script);
        std::vector<std::pair<IdentifiedGenerator, std::string>> told;
        std::size_t writtenWhenTold = 0;
        QObject::connect(&unit.driver, &GeneratorDriver::identified,
                         [&](const IdentifiedGenerator& found, const std::string& device) {
                             told.emplace_back(found, device);
                             // Taken inside the signal's handler, to tell how far the driver had
                             // got when the model was announced.
                             writtenWhenTold = unit.port.outputCalls().size();
                         });
        Caller caller;
        QVERIFY(!unit.driver.submit(Setting::Waveform, 0, caller.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(1), 5000);
        QCOMPARE(told.size(), std::size_t(1));
        QCOMPARE(QString::fromUtf8(told[0].first.model->name), model);
        QCOMPARE(int(told[0].first.choice), choice);
        QCOMPARE(told[0].second, std::string("/dev/ttyUSB0"));
        // Told with the sine's command already on its way, after the step.
        QCOMPARE(writtenWhenTold, script.size());
        QCOMPARE(unit.port.output(), unit.expected());
    }

    void aCommandGoesOnlyOnceTheReplyToTheOneBeforeHasCome()
    {
        // Each reply comes 30 ms late, which leaves the driver time to send a second command too
        // early if it were going to.
        Unit unit("feeltech", 30);
        identify(unit);
        unit.answers({{"WMA1.0000\n", ""},
                      {"RMA\n", "10000"},
                      {"WMF2000.000000\n", ""},
                      {"RMF\n", "00002000.000000"}});
        Caller amplitude, frequency;
        QVERIFY(!unit.driver.submit(Setting::Amplitude, 1'000'000, amplitude.listener()));
        QVERIFY(!unit.driver.submit(Setting::Frequency, 2000 * kHertz, frequency.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(frequency.fates.size(), std::size_t(1), 5000);
        QCOMPARE(amplitude.fates[0].kind, Kind::Holds);
        QCOMPARE(frequency.fates[0].kind, Kind::Holds);
        QCOMPARE(unit.port.output(), unit.expected());
        // Each reply came to the one command written before it.
        std::vector<std::size_t> oneAtATime(unit.writtenAtReply.size());
        // 1, 2, 3 and so on: at the nth reply exactly n commands had been written. A command sent
        // ahead would make one of the counts too high.
        std::iota(oneAtATime.begin(), oneAtATime.end(), std::size_t(1));
        QCOMPARE(unit.writtenAtReply, oneAtATime);
    }

    // The line forwards the port's receive event: the reply is taken in
    // it, and the next command written before the event is over.
    void aReplyToldByThePortsEventIsTakenAtOnce()
    {
        auto owned = std::make_unique<FakeSerialPort>();
        // The line owns the port from here on; the reference holds for as long as the line does.
        FakeSerialPort& port = *owned;
        GeneratorLine line(std::move(owned), choice("feeltech:fy6900"), "/dev/ttyUSB0");
        // Also fixes the order: the line has set up speed, thresholds and device before any set is
        // submitted, and without opening the port.
        QCOMPARE(port.calls(),
                 (std::vector<std::string>{"CommPort=1", "Settings=115200,n,8,1", "RThreshold=1",
                                           "SThreshold=1", "Device=/dev/ttyUSB0"}));
        Caller caller;
        QVERIFY(!line.driver().submit(Setting::Frequency, 2000 * kHertz, caller.listener()));
        // The model is named, so submit() has already written RMN and no UMO. Each pair is the
        // reply to the command before and the command that must follow: first the probe's write
        // and read-back, then the same two for the set.
        for (const auto& [reply, next] : {std::pair{"0\n", "WMF2000.000000\n"},
                                          {"\n", "RMF\n"},
                                          {"00002000.000000\n", "WMF2000.000000\n"},
                                          {"\n", "RMF\n"}}) {
            port.receive(reply);
            QVERIFY(port.output().ends_with(next)); // written in the event
        }
        // No event loop runs in this test: the last reply must complete the set before receive()
        // returns.
        port.receive("00002000.000000\n");
        QCOMPARE(caller.fates.size(), std::size_t(1));
        QCOMPARE(caller.fates[0].value, 2000 * kHertz);
        QCOMPARE(port.output(), std::string("RMN\nWMF2000.000000\nRMF\nWMF2000.000000\nRMF\n"));
    }

    // The run's end closes the port under a set on its way: told as lost,
    // and nothing is written after it.
    void closingTheLineLosesWhatIsOnItsWay()
    {
        auto owned = std::make_unique<FakeSerialPort>();
        FakeSerialPort& port = *owned;
        GeneratorLine line(std::move(owned), choice("jds6600"));
        Caller caller;
        QVERIFY(!line.driver().submit(Setting::Frequency, 1000 * kHertz, caller.listener()));
        QVERIFY(port.open);
        // The first question is still unanswered, so the set is waiting for the identification
        // when the port closes.
        line.close();
        QVERIFY(!port.open);
        QTRY_COMPARE(caller.fates.size(), std::size_t(1));
        QCOMPARE(caller.fates[0].kind, Kind::Lost);
        QCOMPARE(port.output(), std::string(":r00=0.\r\n"));
        QVERIFY(!line.driver().busy());
    }

    // As a run's end may come: a listener ends the line on hearing its set
    // was done, with another listener still to hear, from the port's event
    // and from the driver's own look for the reply.
    void aListenerMayEndTheLine_data()
    {
        QTest::addColumn<bool>("eventForwarded");
        QTest::newRow("in the port's event") << true;
        QTest::newRow("in the driver's look") << false;
    }

    void aListenerMayEndTheLine()
    {
        QFETCH(bool, eventForwarded);
        auto owned = std::make_unique<FakeSerialPort>();
        FakeSerialPort& port = *owned;
        // Copied, not referred to: the line takes the port with it, and the reference above is
        // then no longer valid.
        const auto log = port.log; // read after the port is gone
        auto line = std::make_unique<GeneratorLine>(std::move(owned), choice("feeltech"));
        if (!eventForwarded) {
            // With the event off, the reply is found by the driver's own look, the second of the
            // two places a listener can be called from.
            port.setRThreshold(0); // no receive event
        }
        for (const Script& script : {kFy6900, kFy6900Set1kHz}) {
            for (const Turn& turn : script) {
                port.replies.push_back({*turn.reply + "\n", 0});
            }
        }
        bool ended = false;
        GeneratorDriver::Listener ending;
        ending.done = [&](const GeneratorFate&) {
            // Destroys the driver while it is calling this listener, so after the call it may not
            // touch its own members or the listeners still waiting.
            line.reset();
            ended = true;
        };
        Caller other;
        QVERIFY(!line->driver().submit(Setting::Frequency, 1000 * kHertz, std::move(ending)));
        // The same setting while the first still waits: one set then serves both listeners, and
        // the one that ends the line hears first.
        QVERIFY(!line->driver().submit(Setting::Frequency, 1000 * kHertz, other.listener()));
        QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
        // Ended on the set's read-back, the sixth command.
        QCOMPARE(std::count_if(log->begin(), log->end(),
                               [](const std::string& call) { return call.starts_with("Output"); }),
                 6);
        QVERIFY(other.fates.empty()); // told by a line that is gone: never
        // Gives a timer or queued call left behind by the destroyed line the chance to run and
        // fail here.
        QTest::qWait(20);
    }

    // As an SDG's C1:BSWV? reads back: each read in its turn, after the
    // sets asked for before it, told what the unit holds.
    void aReadAsksTheUnitInItsTurn()
    {
        Unit unit("feeltech");
        identify(unit);
        // There is one RMF for two callers: a read that is already waiting is shared. The
        // unreadable offset does not hold up the read after it, and the silence stands last
        // because it would stall what waits behind it.
        unit.answers({{"WMA1.0000\n", ""},
                      {"RMA\n", "10000"},
                      {"RMF\n", "00001000.000000"},
                      {"RMO\n", "x"},
                      {"RMN\n", std::nullopt}});
        Caller amplitude, frequency, again, offset, output;
        QVERIFY(!unit.driver.submit(Setting::Amplitude, 1'000'000, amplitude.listener()));
        QVERIFY(!unit.driver.read(Setting::Frequency, frequency.listener()));
        QVERIFY(!unit.driver.read(Setting::Frequency, again.listener())); // the same read
        QVERIFY(!unit.driver.read(Setting::Offset, offset.listener()));
        QVERIFY(!unit.driver.read(Setting::Output, output.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(output.fates.size(), std::size_t(1), 5000);
        QCOMPARE(unit.port.output(), unit.expected());
        QCOMPARE(amplitude.fates[0].value, 1'000'000);
        for (const Caller* read : {&frequency, &again}) {
            QCOMPARE(read->fates.size(), std::size_t(1));
            QCOMPARE(read->fates[0].kind, Kind::Holds);
            QCOMPARE(read->fates[0].value, 1000 * kHertz);
            // A read reports no value as written, even to a caller whose listener asks for it.
            QVERIFY(read->written.empty());
        }
        QCOMPARE(offset.fates[0].kind, Kind::LineError);
        QCOMPARE(offset.fates[0].fault, LineFault::Garbage);
        QCOMPARE(output.fates[0].kind, Kind::Stalled);
        // The frequency set in identify() and the amplitude here; the four reads do not count.
        QCOMPARE(unit.driver.submissions(), std::uint64_t(2)); // the sets alone
    }

    void theNewestValueOfASettingReplacesAWaitingOneInItsPlace()
    {
        Unit unit("feeltech", 30);
        identify(unit);
        // 4 kHz goes before the amplitude although it was asked for later, since it takes over the
        // place in which 3 kHz was waiting.
        unit.answers({{"WMF2000.000000\n", ""},
                      {"RMF\n", "00002000.000000"},
                      {"WMF4000.000000\n", ""},
                      {"RMF\n", "00004000.000000"},
                      {"WMA2.0000\n", ""},
                      {"RMA\n", "20000"}});
        Caller first, replaced, amplitude, newest;
        QVERIFY(!unit.driver.submit(Setting::Frequency, 2000 * kHertz, first.listener()));
        QVERIFY(!unit.driver.submit(Setting::Frequency, 3000 * kHertz, replaced.listener()));
        QVERIFY(!unit.driver.submit(Setting::Amplitude, 2'000'000, amplitude.listener()));
        QVERIFY(!unit.driver.submit(Setting::Frequency, 4000 * kHertz, newest.listener()));
        // The newest frequency asked for, even while an older one is on its way to the unit.
        QCOMPARE(unit.driver.latestFrequency(), 4000 * kHertz);
        QTRY_COMPARE_WITH_TIMEOUT(amplitude.fates.size(), std::size_t(1), 5000);
        QCOMPARE(QByteArray::fromStdString(unit.port.output()),
                 QByteArray::fromStdString(unit.expected())); // 3 kHz never went
        QCOMPARE(replaced.fates.size(), std::size_t(1));
        // The caller of 3 kHz is not dropped: it hears of the 4 kHz that went in its place, both
        // as written and as held.
        QCOMPARE(replaced.fates[0].value, 4000 * kHertz);
        QCOMPARE(replaced.written, std::vector<std::int64_t>{4000 * kHertz});
        // A set already on its way is not replaced; its caller is told its own value.
        QCOMPARE(first.fates[0].value, 2000 * kHertz);
        QCOMPARE(amplitude.fates[0].value, 2'000'000);
        QCOMPARE(unit.driver.latestFrequency(), 4000 * kHertz);
    }

    void aSilentUnitStallsTheSetAndWhatWaitsBehindItAsOneStall()
    {
        Unit unit("feeltech");
        identify(unit);
        Caller caller;
        QVERIFY(!unit.driver.submit(Setting::Frequency, 2000 * kHertz, caller.listener()));
        QVERIFY(!unit.driver.submit(Setting::Amplitude, 1'000'000, caller.listener()));
        QVERIFY(!unit.driver.submit(Setting::Offset, 0, caller.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(3), 5000);
        // One number for all three lets a caller that hears several fates tell that they come from
        // a single silence.
        for (const GeneratorFate& fate : caller.fates) {
            QCOMPARE(fate.kind, Kind::Stalled);
            QCOMPARE(fate.stallNumber, caller.fates[0].stallNumber);
        }
        QCOMPARE(caller.written, std::vector<std::int64_t>{2000 * kHertz}); // only the first went
        QCOMPARE(unit.driver.latestFrequency(), 1000 * kHertz);             // the last it held

        // A new set is tried on the unit again, and its silence is a stall of its own with a new
        // number.
        QVERIFY(!unit.driver.submit(Setting::Frequency, 3000 * kHertz, caller.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(4), 5000);
        QCOMPARE(caller.fates[3].kind, Kind::Stalled);
        QVERIFY(caller.fates[3].stallNumber != caller.fates[0].stallNumber);
        QVERIFY(unit.driver.unit()); // a stall is no reason to ask the unit anew
    }

    void aPortLostUnderASetIsToldAndTheUnitAskedAnewOnceItOpensAgain()
    {
        Unit unit("feeltech");
        identify(unit);
        // Adds the command to the expected output but no reply, so the set is still waiting when
        // the port goes.
        unit.answers({{"WMF2000.000000\n", std::nullopt}});
        Caller caller;
        QVERIFY(!unit.driver.submit(Setting::Frequency, 2000 * kHertz, caller.listener()));
        unit.port.open = false; // the adapter pulled
        QTRY_COMPARE(caller.fates.size(), std::size_t(1));
        QCOMPARE(caller.fates[0].kind, Kind::Lost);

        // The whole identification is expected again, from UMO on, although the device name is the
        // same: another unit may be on the adapter by now.
        unit.answers(kFy6900);
        unit.answers(kFy6900Set1kHz);
        QVERIFY(!unit.driver.submit(Setting::Frequency, 1000 * kHertz, caller.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(2), 5000);
        QCOMPARE(caller.fates[1].kind, Kind::Holds);
        QCOMPARE(unit.port.output(), unit.expected());
    }

    void anotherDeviceIsAskedForItsModelBeforeItIsWrittenTo()
    {
        Unit unit("feeltech");
        identify(unit);
        // The driver still holds the FY6900-60M found on the first device; the change of name
        // alone must make it ask again.
        unit.port.setDevice("/dev/ttyUSB1");
        // The 100 MHz model reads back nine digits before the point. The first write and read are
        // the probe, the second pair the set.
        unit.answers({{"UMO\n", "FY6900-100M"},
                      {"RMN\n", "0"},
                      {"WMF1000.000000\n", ""},
                      {"RMF\n", "000001000.000000"},
                      {"WMF1000.000000\n", ""},
                      {"RMF\n", "000001000.000000"}});
        Caller caller;
        QVERIFY(!unit.driver.submit(Setting::Frequency, 1000 * kHertz, caller.listener()));
        QTRY_COMPARE_WITH_TIMEOUT(caller.fates.size(), std::size_t(1), 5000);
        QCOMPARE(caller.fates[0].kind, Kind::Holds);
        QCOMPARE(caller.fates[0].device, std::string("/dev/ttyUSB1"));
        QCOMPARE(unit.driver.unit()->model->name, std::string_view("fy6900-100m"));
        QCOMPARE(unit.port.output(), unit.expected());
    }

    void refusalsComeBackAtOnceAndNothingIsWritten()
    {
        Unit unit("feeltech");
        Caller caller;
        // A negative frequency is below the minimum of any model, so it is refused without opening
        // the port or knowing the unit.
        const auto negative = unit.driver.submit(Setting::Frequency, -1, caller.listener());
        QCOMPARE(negative->reason, GeneratorRefusal::Reason::BelowMinimum);
        unit.port.nextOpenFailure = PortFailure{PortFailure::Kind::InUse, "/dev/ttyS0", "busy"};
        const auto notOpened =
            unit.driver.submit(Setting::Frequency, 1000 * kHertz, caller.listener());
        QCOMPARE(notOpened->reason, GeneratorRefusal::Reason::PortNotOpened);
        QCOMPARE(notOpened->port->kind, PortFailure::Kind::InUse);
        // Leaves time for a fate told late: a refusal that was returned must not reach the
        // listener as well.
        QTest::qWait(20);
        QVERIFY(caller.fates.empty());
        QVERIFY(unit.port.output().empty());
        QVERIFY(!unit.driver.busy());
    }

    void aTransmitQueueWithoutRoomForACommandRefusesWhatWaits()
    {
        Unit unit("jds6600");
        unit.port.holdsOutput = true;
        unit.port.outBufferCount = unit.port.OutBufferSize() - 4; // ":r00=0.\r\n" is 9
        Caller caller;
        // The set is accepted, as submit() returns nothing, but the refusal has already reached
        // the listener when it returns, so there is no waiting here.
        QVERIFY(!unit.driver.submit(Setting::Frequency, 1000 * kHertz, caller.listener()));
        QCOMPARE(caller.fates.size(), std::size_t(1));
        QCOMPARE(caller.fates[0].kind, Kind::Refused);
        QCOMPARE(caller.fates[0].refusal->reason, GeneratorRefusal::Reason::QueueFull);
        QVERIFY(unit.port.output().empty());
        // The refusal must also clear the set that was waiting, or the driver would stay busy with
        // nothing on its way.
        QVERIFY(!unit.driver.busy());
    }

    void aCallerMaySubmitFromItsOwnAnswer()
    {
        Unit unit("feeltech");
        identify(unit);
        // The frequency's turns follow the amplitude's, because its set is submitted only when the
        // amplitude's fate is told.
        unit.answers({{"WMA1.0000\n", ""},
                      {"RMA\n", "10000"},
                      {"WMF2000.000000\n", ""},
                      {"RMF\n", "00002000.000000"}});
        Caller later;
        GeneratorDriver::Listener chaining;
        chaining.done = [&](const GeneratorFate& fate) {
            QCOMPARE(fate.kind, Kind::Holds);
            // Called from within the driver's own callback, so the finished set must be off its
            // books by then for the new one to be taken and sent.
            QVERIFY(!unit.driver.submit(Setting::Frequency, 2000 * kHertz, later.listener()));
        };
        QVERIFY(!unit.driver.submit(Setting::Amplitude, 1'000'000, std::move(chaining)));
        QTRY_COMPARE(later.fates.size(), std::size_t(1));
        QCOMPARE(later.fates[0].kind, Kind::Holds);
        QCOMPARE(unit.port.output(), unit.expected());
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorDriverTest)
#include "tst_generatordriver.moc"

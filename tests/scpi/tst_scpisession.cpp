// SCPI as lab software speaks it: the header forms, numbers with their
// suffixes, compound messages, the refusals and their codes, the status
// registers, *OPC? against the truth of the line, messages whose end the
// transport tells, and the tables a conversation is given; a generator's
// channel settings, applied and told as the generator holds them.
#include "NumberTexts.h"
#include "RecordingScpiTarget.h"
#include "ScpiSession.h"
#include "ScpiTarget.h"
#include "TestSuite.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cctype>
#include <clocale>

// Feeds SCPI text to ScpiSession and checks three results: the reply, what the target recorded,
// and the codes left in the error queue. Two targets stand behind the sessions, RecordingTarget
// for a synthesizer set in whole hertz and RecordingScpiTarget::generator() for a generator with
// channel settings. Data-driven tests pair a _data slot, which fills the rows, with the slot of
// the same name, which runs once per row on an instrument of its own. Tests of waiting hold back
// the target's Done callbacks, call them when the test chooses, and then feed an empty string to
// collect the replies that were held. The declarations here let the row types travel through
// QTest's columns.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::vector<RecordingScpiTarget::Put>)

namespace {

// Records the frequencies and sweeps it is given; answers them at once, or
// when the test says so.
struct RecordingTarget final : ScpiTarget
{
    // Every frequency that got past the session's checks, in order of arrival. A refused command
    // must leave no entry here.
    std::vector<std::int64_t> sets;
    std::vector<SweepSettings> sweeps;
    // Holds back the answers to frequencies only. A sweep's callback is kept in either case, since
    // a sweep ends later than it starts.
    bool answerLater = false;
    std::vector<Done> unanswered;
    // Filled exactly while a sweep runs: sweeping() reads its state from whether this callback is
    // set.
    Done sweepDone;
    // Queries sent before any set expect this value, +7.07400000E+06, and UP and DOWN count from
    // it.
    std::int64_t current = 7'074'000;
    // Both ends are allowed values: 16777215 is accepted and 16777216 is refused with -222. Tests
    // that need another dial replace the range before they send anything.
    std::pair<std::int64_t, std::int64_t> range{0, 16'777'215};

    void setFrequency(std::int64_t hertz, Done done) override
    {
        sets.push_back(hertz);
        // The new value counts at once, even while its answer is held back, so a FREQ? answered
        // later reads the frequency last set.
        current = hertz;
        if (answerLater) {
            unanswered.push_back(std::move(done));
        } else {
            done(ScpiReachedLine{});
        }
    }
    std::int64_t frequency() const override { return current; }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override { return range; }
    void startSweep(const SweepSettings& settings, Done done) override
    {
        sweeps.push_back(settings);
        sweepDone = std::move(done);
    }
    // Empties sweepDone before calling it, so sweeping() is already false while the session
    // handles the end, and a sweep started from inside the callback would not be wiped out. A
    // sweep must be running, or there is no callback to call.
    void stopSweep() override { std::exchange(sweepDone, {})(ScpiReachedLine{}); }
    bool sweeping() const override { return static_cast<bool>(sweepDone); }
};

// One synthesizer with one client. The members are initialized in the order written, and each
// needs the ones above it: the shared instrument refers to the target, the session to the shared
// instrument. The session's callback holds this object's address, so an Instrument has to stay
// where it was built.
struct Instrument
{
    RecordingTarget target;
    // Counts the session's calls for attention, made when something it waited for has come and it
    // can be fed again.
    int ready = 0;
    ScpiInstrument shared{target, "orlend,DDS,0,1.0"};
    ScpiSession session{shared, ScpiSession::scpiAlone(), [this] { ++ready; }};

    // The newline ends the message, so the return value is all that can be answered by now: empty
    // for a plain set, and empty too while the session waits in *OPC?.
    std::string send(const std::string& message) { return session.feed(message + "\n"); }

    // The codes in the error queue, oldest first; the queue is then empty.
    std::vector<int> errors()
    {
        std::vector<int> codes;
        for (;;) {
            const std::string entry = send("SYST:ERR?");
            // std::stoi stops at the comma, so -222,"Data out of range" gives -222. An empty reply
            // would make it throw, so errors() can be used only while the session is not waiting.
            const int code = std::stoi(entry);
            if (code == 0) {
                return codes;
            }
            codes.push_back(code);
        }
    }
};

} // namespace

class ScpiSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void messagesAreAnsweredAsInstrumentsAnswer_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::vector<std::int64_t>>("sets");
        QTest::addColumn<std::vector<int>>("errors");
        // Takes std::string parameters so that the literals in the rows are converted: QTest
        // checks that each value streamed into a row has exactly its column's type.
        const auto row = [](const char* name, std::string message, std::string reply,
                            std::vector<std::int64_t> sets, std::vector<int> errors) {
            QTest::newRow(name) << message << reply << sets << errors;
        };
        const std::vector<std::int64_t> none;
        const std::vector<int> fine;

        // Headers: short and long forms in any case, optional nodes, suffix 1.
        row("short form", "FREQ 7074000", "", {7074000}, fine);
        row("long form in lower case", "frequency 7074000", "", {7074000}, fine);
        row("mixed case", "FrEq:Cw 7074000", "", {7074000}, fine);
        row("every optional node", ":SOURce1:FREQuency:FIXed 7074000", "", {7074000}, fine);
        row("SOUR without suffix", "SOUR:FREQ 1000", "", {1000}, fine);
        row("a suffix other than 1", "SOUR2:FREQ 1000", "", none, {-114});
        row("a suffix a node does not take", "FREQ2 1000", "", none, {-114});
        // No POW header exists here, so the suffix is never the matter: -113, undefined header,
        // and not the -114 of the rows above.
        row("a suffix on a header that is not one", "POW2 -10", "", none, {-113});
        row("a form between short and long", "FREQU 1000", "", none, {-113});
        row("amplitude, which this synthesizer lacks", "POW -10", "", none, {-113});
        row("modulation", "AM:STAT ON", "", none, {-113});
        row("a query of a command only", "ABOR?", "", none, {-113});
        // The $ cannot stand in a header at all, so this is a syntax error, -102, and not an
        // unknown header.
        row("a header that is not one", "FREQ$ 1", "", none, {-102});

        // Numbers: NR1, NR2, NR3 and the suffixes, exactly to the hertz.
        row("NR2 with MHz", "FREQ 7.074 MHz", "", {7074000}, fine);
        row("kHz without a blank", "FREQ 7074kHz", "", {7074000}, fine);
        row("NR3 with HZ", "FREQ 7.074E6 HZ", "", {7074000}, fine);
        row("MHZ is mega, not milli", "FREQ 1MHZ", "", {1000000}, fine);
        row("MAHZ", "FREQ 1.5MAHZ", "", {1500000}, fine);
        row("an exact decimal", "FREQ 16.777215MHZ", "", {16777215}, fine);
        row("pymeasure's %g", "FREQ 3.5e+06", "", {3500000}, fine);
        row("white space before the exponent", "FREQ 7.074 E6", "", {7074000}, fine);
        row("white space around the exponent", "FREQ 7.074 E +6 HZ", "", {7074000}, fine);
        row("white space after the exponent", "FREQ 7074e 3", "", {7074000}, fine);
        // With no digits after it, the E is read as a unit, hence the invalid suffix, -131.
        row("an E with no exponent after it", "FREQ 7 E", "", none, {-131});
        // An exact half goes to the even neighbour: 7074000.5 lies between 7074000 and 7074001 and
        // becomes 7074000.
        row("between hertz, to the even neighbour", "FREQ 7074000.5", "", {7074000}, fine);
        row("what Python prints for 1.001 * 1e6", "FREQ 1000999.9999999999", "", {1001000}, fine);
        // The same rule takes this half up to 16777216, one hertz past the top, so it is refused
        // and not cut back to 16777215.
        row("between hertz, above the range", "FREQ 16777215.5", "", none, {-222});
        row("above the range", "FREQ 16777216", "", none, {-222});
        row("below the range", "FREQ -1", "", none, {-222});
        row("far out of range", "FREQ 1E300", "", none, {-222});
        row("an unknown suffix", "FREQ 7 MV", "", none, {-131});
        // Block data is one parameter, newlines and semicolons inside it
        // included; no command takes one.
        row("a block with a newline and a semicolon inside", "FREQ #15a\nb;c;:FREQ 4MHZ", "",
            {4000000}, {-168});
        // The length 18 is given because the text holds a NUL, at which a plain literal would end:
        // 5 characters for the header and blank, 3 for #14, 4 data bytes, 6 for ;FREQ?. In #14 the
        // 1 says that one length digit follows, and the 4 is that length.
        row("a block of binary bytes", std::string("FREQ #14\0\n;\xff;FREQ?", 18),
            "+7.07400000E+06\n", none, {-168});
        // #0 gives no length, so the block runs to the newline. The semicolon and the quote in it
        // are data: they start neither a new command nor a string.
        row("a block to the end of the message", "FREQ #0ab;c\"d", "", none, {-168});
        // The block decides the code: -168 is queued, and not the -108 that two plain numbers get.
        row("a block among parameters", "FREQ 1,#12ab", "", none, {-168});
        row("a newline ends an unfinished string", "FREQ 'ab\nFREQ?", "+7.07400000E+06\n", none,
            {-104});
        // A count has no unit at all, so even a known one is refused with -138, suffix not
        // allowed. A frequency with the wrong unit gets -131 instead.
        row("a suffix a count does not take", "SWE:POIN 10 HZ", "", none, {-138});
        row("not a number", "FREQ abc", "", none, {-104});
        row("a number with junk", "FREQ 1.2.3", "", none, {-102});
        row("no parameter", "FREQ", "", none, {-109});
        row("two parameters", "FREQ 1,2", "", none, {-108});
        row("MINimum", "FREQ MIN", "", {0}, fine);
        row("MAXimum", "FREQ maximum", "", {16777215}, fine);
        // Each text of the shared table, read as megahertz, must reach the target as exactly its
        // whole number of hertz and queue nothing.
        for (const NumberText& text : kNumberTexts) {
            row(text.name, std::string("FREQ ") + text.megahertz + " MHZ", "", {text.hertz}, fine);
        }
        // The step is set first, then applied to the starting frequency: 7074000 + 1000 = 7075000.
        // In the next row it is 7074000 - 10 = 7073990.
        row("UP by the step", "FREQ:STEP 1 kHz;:FREQ UP", "", {7075000}, fine);
        row("DOWN by the step", "FREQ:STEP 10;:FREQ DOWN", "", {7073990}, fine);

        // Queries: NR3 in hertz, one line per message, joined by ';'.
        row("FREQ?", "FREQ?", "+7.07400000E+06\n", none, fine);
        row("FREQ? MAX", "FREQ? MAX", "+1.67772150E+07\n", none, fine);
        row("FREQ? MIN", "FREQ? MINimum", "+0.00000000E+00\n", none, fine);
        row("a set and its read", "FREQ 1MHZ;:FREQ?", "+1.00000000E+06\n", {1000000}, fine);
        row("two queries", "*IDN?;FREQ?", "orlend,DDS,0,1.0;+7.07400000E+06\n", none, fine);
        // After FREQ:STAR the path stands at FREQ, so a bare STOP means FREQ:STOP. These settings
        // belong to the sweep, and no frequency reaches the target.
        row("the path goes on", "FREQ:STAR 1MHZ;STOP 2MHZ;STAR?;STOP?",
            "+1.00000000E+06;+2.00000000E+06\n", none, fine);
        row("a colon goes back to the root", "SOUR:FREQ:STEP 5;:FREQ?", "+7.07400000E+06\n", none,
            fine);
        // *OPC between the two leaves the path at FREQ, so STOP 9 still finds FREQ:STOP.
        row("a common command keeps the path", "FREQ:STAR 3;*OPC;STOP 9;STOP?", "+9.00000000E+00\n",
            none, fine);
        row("a blank message", "", "", none, fine);
        row("blanks and a stray ;", "  ; FREQ 5 ;", "", {5}, fine);
        row("an error does not stop the message", "FREQ x;FREQ?", "+7.07400000E+06\n", none,
            {-104});

        // Common commands and the system.
        row("*IDN?", "*idn?", "orlend,DDS,0,1.0\n", none, fine);
        row("*TST?", "*TST?", "0\n", none, fine);
        row("SYST:VERS?", "SYSTem:VERSion?", "1999.0\n", none, fine);
        row("an unknown common command", "*XYZ", "", none, {-113});
        row("OUTP ON is what it does anyway", "OUTP ON;OUTP?", "1\n", none, fine);
        row("OUTP OFF it cannot do", "OUTPut:STATe OFF", "", none, {-241});
        // Rounding in two steps would go wrong here: 1001.4999999 first cut to three decimals is
        // 1001.500, whose even neighbour is 1002. Rounded once, it is 1001.
        row("a frequency rounded once, to the hertz", "FREQ 1001.4999999", "", {1001}, fine);
        row("no voltage of the synthesizer's", "VOLT 1;VOLT?;VOLT:OFFS 0;VOLT:OFFS? MAX", "", none,
            {-113, -113, -113, -113});
        row("no waveform of the synthesizer's", "FUNC SIN;FUNC?", "", none, {-113, -113});
        row("*ESE out of range", "*ESE 256", "", none, {-222});
        // Counting takes nothing out of the queue: both -109 entries are still there when the test
        // reads them afterwards.
        row("the error count", "FREQ;FREQ;SYST:ERR:COUN?", "2\n", none, {-109, -109});
    }

    void messagesAreAnsweredAsInstrumentsAnswer()
    {
        QFETCH(std::string, message);
        QFETCH(std::string, reply);
        QFETCH(std::vector<std::int64_t>, sets);
        QFETCH(std::vector<int>, errors);
        Instrument instrument;
        QCOMPARE(instrument.send(message), reply);
        QCOMPARE(instrument.target.sets, sets);
        // Compared last, because reading the queue sends messages of its own and empties it.
        QCOMPARE(instrument.errors(), errors);
    }

    // On a generator: its amplitude, offset, output and waveform go on the
    // line as the frequency does, in the message's order, within the
    // generator's ranges; asked for, they are what it holds.
    void aGeneratorsChannelIsSetAndToldAsItHoldsIt_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::vector<RecordingScpiTarget::Put>>("line");
        QTest::addColumn<std::vector<int>>("errors");
        using Put = RecordingScpiTarget::Put;
        using Line = std::vector<Put>;
        using Codes = std::vector<int>;
        const auto row = [](const char* name, std::string message, std::string reply, Line line,
                            Codes errors) {
            QTest::newRow(name) << message << reply << line << errors;
        };
        // Values go to the generator in millionths of a unit: 2.5 V is 2'500'000, and the 1 kHz
        // below is 1'000'000'000. A Put without a channel setting is a frequency.
        const Put amplitude{ScpiChannelSetting::Amplitude, 2'500'000};
        const Put offsetDown{ScpiChannelSetting::Offset, -500'000};
        const Put on{ScpiChannelSetting::Output, 1};
        const Put off{ScpiChannelSetting::Output, 0};
        const Put sine{ScpiChannelSetting::Waveform, 0};
        const Put kilohertz{std::nullopt, 1'000'000'000};
        // MV on a voltage is millivolts, although MHZ on a frequency is megahertz: -500MV arrives
        // as -500'000 millionths of a volt.
        row("a lab's sequence, in order", "FUNC SIN;:VOLT 2.5;VOLT:OFFS -500MV;:FREQ 1KHZ;:OUTP ON",
            "", {sine, amplitude, offsetDown, kilohertz, on}, {});
        // The colon before OUTP is needed because VOLT:OFFS has moved the path to VOLT. The
        // queries come after the sets in the same message and must already see the new values.
        row("told back as held", "VOLT 2.5;VOLT:OFFS -0.5;:OUTP ON;:VOLT?;VOLT:OFFS?;:OUTP?",
            "+2.50000000E+00;-5.00000000E-01;1\n", {amplitude, offsetDown, on}, {});
        row("the output off", "OUTP OFF;OUTP?", "0\n", {off}, {});
        row("the long forms",
            "SOURce1:VOLTage:LEVel:IMMediate:AMPLitude 2500 MV;"
            ":SOURce:FUNCtion:SHAPe SINusoid",
            "", {amplitude, sine}, {});
        row("the amplitude's limits", "VOLT? MIN;VOLT? MAX;VOLT? DEF",
            "+1.00000000E-03;+2.00000000E+01;+1.00000000E+00\n", {}, {});
        row("the offset's limits", "VOLT:OFFS? MIN;OFFS? MAX", "-1.00000000E+01;+1.00000000E+01\n",
            {}, {});
        row("MAX set", "VOLT MAX", "", {{ScpiChannelSetting::Amplitude, 20'000'000}}, {});
        row("past the amplitude's", "VOLT 21", "", {}, {-222});
        row("past the offset's", "VOLT:OFFS -10.5", "", {}, {-222});
        row("a unit of no voltage", "VOLT 2 HZ", "", {}, {-131});
        row("a square is none of its waveforms", "FUNC SQU", "", {}, {-224});
        // 1000.0000005 Hz is 1'000'000'000.5 micro-hertz, a half that goes to the even
        // 1'000'000'000.
        row("a frequency at the generator's micro-hertz", "FREQ 1000.0000005;FREQ?",
            "+1.00000000E+03\n", {{std::nullopt, 1'000'000'000}}, {});
        // Eight decimals would lose the last micro-hertz, so the reply grows to the twelve this
        // value needs: 7.074000000001E+06.
        row("a fraction told back", "FREQ 7074000.000001 HZ;FREQ?", "+7.074000000001E+06\n",
            {{std::nullopt, 7'074'000'000'001}}, {});
        row("the frequency's limits", "FREQ? MIN;FREQ? MAX", "+0.00000000E+00;+6.00000000E+07\n",
            {}, {});
        // One micro-hertz above the 60 MHz limit is already too much.
        row("past its maximum", "FREQ 60000000.000001", "", {}, {-222});
        // 9.91E+37 is SCPI's not-a-number. It keeps a reply's place in the line while -230 in the
        // queue says that there is no valid value to tell.
        row("nothing told before the generator has", "VOLT?;:OUTP?", "9.91E+37;9.91E+37\n", {},
            {-230, -230});
    }

    void aGeneratorsChannelIsSetAndToldAsItHoldsIt()
    {
        QFETCH(std::string, message);
        QFETCH(std::string, reply);
        QFETCH(std::vector<RecordingScpiTarget::Put>, line);
        QFETCH(std::vector<int>, errors);
        RecordingScpiTarget generator = RecordingScpiTarget::generator();
        ScpiInstrument instrument(generator, "orlend,generator,0,1.0");
        ScpiSession session(instrument, ScpiSession::scpiAlone());
        QCOMPARE(session.feed(message + "\n"), reply);
        QCOMPARE(generator.line, line);
        std::vector<int> codes;
        // Takes the codes straight from the shared status, not through SYST:ERR?, so nothing more
        // passes through the session under test.
        while (instrument.status().errorCount() > 0) {
            codes.push_back(std::stoi(instrument.status().nextError()));
        }
        QCOMPARE(codes, errors);
    }

    // *OPC? is the truth of a generator's set: 1 once it has acknowledged
    // it, 0 when the line failed it, its reason in the queue.
    void opcWaitsForTheGeneratorsAcknowledgement()
    {
        RecordingScpiTarget generator = RecordingScpiTarget::generator();
        generator.answerLater = true;
        ScpiInstrument instrument(generator, "orlend,generator,0,1.0");
        ScpiSession session(instrument, ScpiSession::scpiAlone());
        QCOMPARE(session.feed("VOLT 1;:OUTP ON;*OPC?\n"), std::string());
        // Both settings are already on their way: the second does not wait for the first one's
        // acknowledgement. Only *OPC? holds the message back.
        QCOMPARE(generator.unanswered.size(), std::size_t(2));
        // The first acknowledgement alone must not release *OPC?. The exchange leaves an empty
        // callback in the list, so none is called twice.
        std::exchange(generator.unanswered[0], {})(ScpiReachedLine{});
        QCOMPARE(session.feed(""), std::string());
        std::exchange(generator.unanswered[1], {})(ScpiLineFault{"/dev/ttyUSB0 answered garbage"});
        QCOMPARE(session.feed(""), std::string("0\n"));
        // The first query takes the fault out of the queue and the second finds it empty, which
        // shows that the fault was queued once.
        QCOMPARE(session.feed("SYST:ERR?;:SYST:ERR?\n"),
                 std::string("-240,\"Hardware error; /dev/ttyUSB0 answered garbage\";"
                             "0,\"No error\"\n"));
    }

    // Every setting's MINimum, MAXimum and DEFault (its *RST value), on a
    // dial from 0.5 to 30.5 MHz: asked for, and set then read back.
    void everySettingKnowsItsLimitsAndDefault_data()
    {
        QTest::addColumn<std::string>("header");
        QTest::addColumn<std::string>("keyword");
        QTest::addColumn<std::string>("value");
        const auto row = [](std::string header, std::string keyword, std::string value) {
            // The row's name is put together from header and keyword, so a failure names the
            // setting and the limit.
            QTest::addRow("%s %s", header.c_str(), keyword.c_str()) << header << keyword << value;
        };
        row("FREQ", "MIN", "+5.00000000E+05");
        row("FREQ", "MAX", "+3.05000000E+07");
        row("FREQ", "DEF", "+5.00000000E+05");
        row("FREQ:STEP", "MIN", "+1.00000000E+00");
        row("FREQ:STEP", "MAX", "+3.00000000E+07"); // the dial's width, not its top
        row("FREQ:STEP", "DEF", "+1.00000000E+03");
        row("FREQ:STAR", "MIN", "+5.00000000E+05");
        row("FREQ:STAR", "MAX", "+3.05000000E+07");
        row("FREQ:STAR", "DEF", "+1.00000000E+06");
        row("FREQ:STOP", "MIN", "+5.00000000E+05");
        row("FREQ:STOP", "MAX", "+3.05000000E+07");
        row("FREQ:STOP", "DEF", "+2.00000000E+06");
        row("SWE:STEP", "MIN", "+1.00000000E+00");
        row("SWE:STEP", "MAX", "+3.00000000E+07");
        // Agrees with the 101 points below: from 1 MHz to 2 MHz in steps of 10 kHz makes 1'000'000
        // / 10'000 + 1 = 101.
        row("SWE:STEP", "DEF", "+1.00000000E+04");
        row("SWE:POIN", "MIN", "2");
        row("SWE:POIN", "MAX", "1000001"); // one a hertz from 1 MHz to 2 MHz
        row("SWE:POIN", "DEF", "101");
        row("SWE:DWEL", "MIN", "+0.00000000E+00");
        // Nine decimals where the others have eight: with an exponent of 3 they reach down to the
        // microsecond.
        row("SWE:DWEL", "MAX", "+3.600000000E+03");
        row("SWE:DWEL", "DEF", "+1.00000000E-01");
    }

    void everySettingKnowsItsLimitsAndDefault()
    {
        QFETCH(std::string, header);
        QFETCH(std::string, keyword);
        QFETCH(std::string, value);
        Instrument instrument;
        // Changed after the shared instrument was built, so the limits below come out right only
        // if the range is asked of the target later than that.
        instrument.target.range = {500'000, 30'500'000};
        QCOMPARE(instrument.send(header + "? " + keyword), value + "\n");
        // The second header is written in full without a leading colon. After FREQ:STEP the path
        // stands at FREQ, yet FREQ:STEP? must still be found, so this also checks that a full
        // header works where the path does not lead to it.
        QCOMPARE(instrument.send(header + " " + keyword + ";" + header + "?"), value + "\n");
        QCOMPARE(instrument.errors(), std::vector<int>{});
    }

    void whatTheLimitsRefuse_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<int>("error");
        QTest::newRow("a number asks nothing") << std::string("FREQ? 5") << -224;
        QTest::newRow("UP asks nothing") << std::string("FREQ:STEP? UP") << -224;
        QTest::newRow("only the frequency steps UP") << std::string("SWE:STEP UP") << -224;
        // The dial is 30'500'000 - 1'500'000 = 29'000'000 Hz wide, and this step is one hertz
        // more.
        QTest::newRow("a step wider than the dial") << std::string("FREQ:STEP 29000001") << -222;
        // The default start of 1 MHz lies below this dial's 1.5 MHz. It is refused and not moved
        // to the nearest allowed value.
        QTest::newRow("a *RST value off the dial") << std::string("FREQ:STAR DEF") << -222;
        // Even the fewest points, two, need a distance between start and stop to be spread over.
        QTest::newRow("no points between equal ends")
            << std::string("FREQ:STAR 2 MHZ;STOP 2 MHZ;:SWE:POIN MIN") << -222;
        QTest::newRow("a dwell past an hour") << std::string("SWE:DWEL 3601") << -222;
    }

    void whatTheLimitsRefuse()
    {
        QFETCH(std::string, message);
        QFETCH(int, error);
        Instrument instrument;
        instrument.target.range = {1'500'000, 30'500'000}; // 1 MHz is off the dial
        instrument.send(message);
        // Expects exactly one code, so a refusal that also queued a second error would fail here.
        QCOMPARE(instrument.errors(), std::vector<int>{error});
    }

    void theErrorQueueAnswersOldestFirstAndOverflows()
    {
        Instrument instrument;
        QCOMPARE(instrument.send("SYST:ERR?"), std::string("0,\"No error\"\n"));
        instrument.send("FREQ 1E9");
        QCOMPARE(instrument.send("SYST:ERR:NEXT?"), std::string("-222,\"Data out of range\"\n"));
        for (std::size_t i = 0; i < ScpiStatus::kQueueLength + 5; ++i) {
            instrument.send("NOSUCH");
        }
        // The oldest entries stay and the last place goes to -350, queue overflow. Errors that
        // come after that are lost, however many there are.
        std::vector<int> expected(ScpiStatus::kQueueLength - 1, -113);
        expected.push_back(-350);
        QCOMPARE(instrument.errors(), expected);
    }

    void theStatusRegistersFollowIeee4882()
    {
        Instrument instrument;
        // A command error sets CME (32); with *ESE 32 the status byte has
        // ESB (32), with *SRE 32 also MSS (64); the queue sets bit 2.
        instrument.send("*ESE 32;*SRE 32;NOSUCH");
        QCOMPARE(instrument.send("*STB?"), std::string(std::to_string(4 + 32 + 64) + "\n"));
        QCOMPARE(instrument.send("*ESE?;*SRE?"), std::string("32;32\n"));
        QCOMPARE(instrument.send("*ESR?"), std::string("32\n"));
        QCOMPARE(instrument.send("*ESR?"), std::string("0\n")); // read clears it
        instrument.send("FREQ 1E9");                            // an execution error
        // Clears the events and the queue but not the enable masks. The status byte is 0
        // afterwards because nothing is left to report, although *ESE and *SRE are still 32.
        instrument.send("*CLS");
        QCOMPARE(instrument.send("*ESR?;*STB?"), std::string("0;0\n"));
        // With nothing on its way, *OPC completes at once and sets bit 0, value 1.
        instrument.send("*OPC");
        QCOMPARE(instrument.send("*ESR?"), std::string("1\n"));
    }

    void opcAnswersOnlyOnceTheFramesHaveReachedTheLine()
    {
        Instrument instrument;
        instrument.target.answerLater = true;
        // Nothing is answered while the frame is on its way, nor read after.
        QCOMPARE(instrument.send("FREQ 1000;*OPC?"), std::string());
        // The session tells its transport to stop reading. What is fed all the same, like the
        // FREQ? below, is kept and read later.
        QVERIFY(!instrument.session.wantsInput());
        QCOMPARE(instrument.send("FREQ?"), std::string());
        instrument.target.unanswered.front()(ScpiReachedLine{});
        QCOMPARE(instrument.ready, 1);
        // Feeding nothing lets the session go on: it finishes the waiting message with its 1, then
        // answers the kept FREQ? on a line of its own.
        QCOMPARE(instrument.session.feed(""), std::string("1\n+1.00000000E+03\n"));
        QCOMPARE(instrument.errors(), std::vector<int>{});
    }

    void aFrameThatDidNotLeaveIsAHardwareError()
    {
        Instrument instrument;
        instrument.target.answerLater = true;
        // *OPC stands before FREQ and finds nothing pending, so the 1 in the expected sum is its
        // own. *WAI holds *ESR? back until the fault has come in, which adds 8 and 16: 25 in all.
        instrument.send("*OPC;FREQ 1000;*WAI;*ESR?");
        instrument.target.unanswered.front()(ScpiLineFault{"/dev/ttyUSB0 took nothing"});
        // The line failed: no operation-complete event for the fault, but
        // the execution and device error bits, and the queue says why.
        QCOMPARE(instrument.session.feed(""), std::string(std::to_string(1 + 8 + 16) + "\n"));
        QCOMPARE(instrument.send("SYST:ERR?"),
                 std::string("-240,\"Hardware error; /dev/ttyUSB0 took nothing\"\n"));
        // *OPC? does not say 1 for it, once; then for what followed.
        QCOMPARE(instrument.send("*OPC?"), std::string("0\n"));
        QCOMPARE(instrument.send("*OPC?"), std::string("1\n"));
    }

    // A block whose length runs past the message takes what follows as its
    // bytes, newlines included, as IEEE 488.2 counts them.
    void aBlockLongerThanItsMessageTakesWhatFollows()
    {
        Instrument instrument;
        // The bytes so far are a, b and the newline that send() adds. The next message brings six
        // more, FREQ? and its newline, which makes nine; only the newline after those ends the
        // command.
        QCOMPARE(instrument.send("FREQ #19ab"), std::string()); // 3 of its 9 bytes
        QCOMPARE(instrument.send("FREQ?"), std::string());      // 9 of 9: still the block
        QCOMPARE(instrument.send(""), std::string());           // the message ends
        QCOMPARE(instrument.errors(), std::vector<int>{-168});
        QCOMPARE(instrument.send("FREQ?"), std::string("+7.07400000E+06\n"));
        QVERIFY(instrument.target.sets.empty());
    }

    // *OPC? is a sync many drivers send expecting 1: it speaks for its own
    // connection; the queue and the status stay the instrument's.
    void opcSpeaksForItsOwnConnection()
    {
        Instrument a;
        a.target.answerLater = true;
        int readyB = 0;
        // A second connection to the same shared instrument, declared after it and so destroyed
        // before it.
        ScpiSession b{a.shared, ScpiSession::scpiAlone(), [&] { ++readyB; }};
        a.send("FREQ 1000");
        a.target.unanswered.front()(ScpiLineFault{"/dev/ttyUSB0 took nothing for a second"});
        QCOMPARE(b.feed("*OPC?\n"), std::string("1\n"));
        // Only the connection that sent the failed frequency gets the 0. Session b has already
        // asked, and its 1 did not use up the answer meant for this one.
        QCOMPARE(a.send("*OPC?"), std::string("0\n"));
        QCOMPARE(b.feed("SYST:ERR?\n"),
                 std::string("-240,\"Hardware error; /dev/ttyUSB0 took nothing for a second\"\n"));
        QCOMPARE(a.send("*OPC?"), std::string("1\n"));
    }

    void aSweepRunsFromItsSettingsAndOpcWaitsForItsEnd()
    {
        Instrument instrument;
        QCOMPARE(instrument.send("INIT"), std::string());
        QCOMPARE(instrument.errors(), std::vector<int>{-221}); // still CW
        instrument.send("FREQ:STAR 1 MHZ;STOP 1.01 MHZ;:SWE:POIN 11;DWEL 5 ms;:FREQ:MODE SWE");
        // The step follows from the points: (1'010'000 - 1'000'000) / (11 - 1) = 1'000 Hz.
        QCOMPARE(instrument.send("SWE:STEP?;POIN?;DWEL?"),
                 std::string("+1.00000000E+03;11;+5.00000000E-03\n"));
        QCOMPARE(instrument.send("INIT;*OPC?"), std::string());
        QCOMPARE(instrument.target.sweeps.size(), std::size_t(1));
        // This reference is good only until the next sweep is recorded, which may move the
        // vector's elements. INIT:CONT ON below records one, so every check through it comes
        // before that.
        const SweepSettings& sweep = instrument.target.sweeps.front();
        QCOMPARE(sweep.startHz, 1'000'000);
        QCOMPARE(sweep.stopHz, 1'010'000);
        QCOMPARE(sweep.stepHz, 1'000);
        QCOMPARE(sweep.dwell, std::chrono::microseconds(5'000));
        QCOMPARE(sweep.repeat, 1);
        // Plays the sweep's natural end: the held callback reports that the line was reached, and
        // *OPC? may then answer.
        instrument.target.stopSweep();
        QCOMPARE(instrument.session.feed(""), std::string("1\n"));
        // A continuous one never completes: *OPC? does not wait for it.
        instrument.send("INIT:CONT ON");
        // A repeat of 0 stands for a sweep without end, where the single one above had 1.
        // INIT:CONT ON starts it without a separate INIT.
        QCOMPARE(instrument.target.sweeps.back().repeat, 0);
        QVERIFY(instrument.target.sweeping());
        QCOMPARE(instrument.send("*OPC?"), std::string("1\n"));
        QCOMPARE(instrument.send("INIT:CONT?"), std::string("1\n"));
        // ABORt ends it, and INIT:CONT? says so.
        instrument.send("INIT");
        instrument.send("ABOR");
        QVERIFY(!instrument.target.sweeping());
        // The code comes from the INIT sent while the sweep was already running: it is ignored
        // with -213. ABORt itself queues nothing.
        QCOMPARE(instrument.errors(), std::vector<int>{-213});
        QCOMPARE(instrument.send("INIT:CONT?"), std::string("0\n"));
        // So does another caller's frequency, which ends it on the line.
        instrument.send("INIT:CONT ON");
        QVERIFY(instrument.target.sweeping());
        // Ends the sweep from the target's side, with no command from this session, so the session
        // can learn of it only through the callback.
        std::exchange(instrument.target.sweepDone, {})(ScpiReachedLine{});
        QCOMPARE(instrument.send("INIT:CONT?"), std::string("0\n"));
    }

    void clientsShareOneInstrument()
    {
        Instrument instrument;
        ScpiSession other{instrument.shared, ScpiSession::scpiAlone()};
        instrument.target.answerLater = true;
        // Two messages in one feed. The first is refused with -222 and never reaches the target,
        // so the one unanswered frame is that of FREQ 1000.
        other.feed("FREQ 1E9\nFREQ 1000\n");
        // The other client's frame is on its way: *OPC? waits for it too.
        QCOMPARE(instrument.send("*OPC?"), std::string());
        instrument.target.unanswered.front()(ScpiReachedLine{});
        QCOMPARE(instrument.session.feed(""), std::string("1\n"));
        QCOMPARE(instrument.errors(), std::vector<int>{-222});
        // The queue belongs to the instrument: reading the other client's error through the first
        // session has emptied it for both.
        QCOMPARE(other.feed("SYST:ERR:COUN?\n"), std::string("0\n"));
    }

    // The program runs in the user's locale, and in a Turkish one the upper
    // case of 'i' is not 'I': headers and keywords are read in ASCII.
    void lowerCaseHeadersAndKeywordsReadTheSameInATurkishLocale()
    {
#ifndef Q_OS_LINUX
        QSKIP("the Turkish locale is built with glibc's localedef");
#endif
        const QTemporaryDir locales;
        // Builds the locale into a temporary directory, so the test does not depend on which
        // locales the system has installed.
        QCOMPARE(QProcess::execute("localedef",
                                   {"-i", "tr_TR", "-f", "UTF-8", locales.filePath("tr_TR.UTF-8")}),
                 0);
        // Must come before setlocale, because glibc looks at LOCPATH when it searches for the
        // locale.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        // Copied into a string, since a later setlocale may overwrite the text it returned.
        const std::string before = std::setlocale(LC_ALL, nullptr);
        // The locale holds for the whole process. The guard puts it back even when a failed check
        // below leaves the function early, so the tests that follow run in the locale they expect.
        const auto restore = qScopeGuard([&before] {
            std::setlocale(LC_ALL, before.c_str());
            qunsetenv("LOCPATH");
        });
        QVERIFY(std::setlocale(LC_ALL, "tr_TR.UTF-8"));
        // Makes sure the locale really changes toupper. Without that, the replies below would come
        // out right and prove nothing.
        QVERIFY(std::toupper('i') != 'I');

        Instrument instrument;
        // The message is full of the letter in question: idn, fix, init and min would each go
        // unrecognized if their i did not match I. FIX is another word for CW, which is how it
        // reads back.
        QCOMPARE(instrument.send("*idn?;:sour:freq:mode fix;mode?;:init:cont?;:freq:step? min"),
                 std::string("orlend,DDS,0,1.0;CW;0;+1.00000000E+00\n"));
        QCOMPARE(instrument.errors(), std::vector<int>{});
    }

    void anOverlongMessageIsDroppedWhole_data()
    {
        QTest::addColumn<std::vector<std::string>>("pieces");
        const std::string overlong(ScpiSession::kLongestMessage + 10, 'A');
        // The first piece is already too long but has no newline. The AAAA that follows still
        // belongs to it and must be dropped too, while *IDN? after the newline is answered.
        QTest::newRow("in pieces") << std::vector<std::string>{overlong, "AAAA\n*IDN?\n"};
        QTest::newRow("at once") << std::vector<std::string>{overlong + "\n*IDN?\n"};
    }

    void anOverlongMessageIsDroppedWhole()
    {
        QFETCH(std::vector<std::string>, pieces);
        Instrument instrument;
        std::string replies;
        for (const std::string& piece : pieces) {
            replies += instrument.session.feed(piece);
        }
        QCOMPARE(replies, std::string("orlend,DDS,0,1.0\n"));
        // One error for the whole message, however many pieces it came in.
        QCOMPARE(instrument.errors(), std::vector<int>{-363});
    }

    // Where the transport tells a message's end (VXI-11's END), it ends
    // there, whatever the message holds, and nothing is added to it.
    void aMessageEndsWhereTheTransportSays_data()
    {
        QTest::addColumn<std::vector<std::string>>("pieces"); // the last one ends
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::vector<int>>("errors");
        using Pieces = std::vector<std::string>;
        QTest::newRow("no newline")
            << Pieces{"FREQ 1000;FREQ?"} << std::string("+1.00000000E+03\n") << std::vector<int>{};
        // The end may come with an empty piece, after the text is already complete.
        QTest::newRow("in pieces") << Pieces{"FREQ 7", "074000;:FRE", "Q?", ""}
                                   << std::string("+7.07400000E+06\n") << std::vector<int>{};
        QTest::newRow("a newline, then the end: one message")
            << Pieces{"*IDN?\n"} << std::string("orlend,DDS,0,1.0\n") << std::vector<int>{};
        QTest::newRow("a newline inside ends a message before it")
            << Pieces{"FREQ 5\nFREQ?"} << std::string("+5.00000000E+00\n") << std::vector<int>{};
        // Told by the transport, the end cuts the block off at two of its nine bytes. Where only
        // newlines end messages, the same text would go on waiting for the rest.
        QTest::newRow("a block cut short ends with its message")
            << Pieces{"FREQ #19ab"} << std::string() << std::vector<int>{-168};
        QTest::newRow("a block to the end of the message")
            << Pieces{"FREQ #0a;b"} << std::string() << std::vector<int>{-168};
        QTest::newRow("overlong") << Pieces{std::string(ScpiSession::kLongestMessage + 1, 'A')}
                                  << std::string() << std::vector<int>{-363};
        // The first piece fills the limit exactly and is still allowed; the second takes it over.
        // The third must not queue another error.
        QTest::newRow("overlong, in pieces")
            << Pieces{std::string(ScpiSession::kLongestMessage, 'A'), "AAAA", "AA"} << std::string()
            << std::vector<int>{-363};
    }
    void aMessageEndsWhereTheTransportSays()
    {
        QFETCH(std::vector<std::string>, pieces);
        QFETCH(std::string, reply);
        QFETCH(std::vector<int>, errors);
        Instrument instrument;
        std::string replies;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Only the last piece carries the end, so everything before it has to be kept or
            // answered as it comes.
            replies += instrument.session.feed(pieces[i], i + 1 == pieces.size());
        }
        QCOMPARE(replies, reply);
        // The next message is whole by itself.
        QCOMPARE(instrument.session.feed("*IDN?", true), std::string("orlend,DDS,0,1.0\n"));
        QCOMPARE(instrument.errors(), errors);
    }

    void endsToldWhileOpcWaitsKeepTheirPlaces()
    {
        Instrument instrument;
        instrument.target.answerLater = true;
        QCOMPARE(instrument.session.feed("FREQ 1000;*OPC?", true), std::string());
        // Fed while *OPC? waits, so text and ends are stored together. If the ends were lost, this
        // query and the *IDN? after it would run into one message.
        QCOMPARE(instrument.session.feed("FREQ?", true), std::string());
        QCOMPARE(instrument.session.feed("*IDN", false), std::string());
        QCOMPARE(instrument.session.feed("?", true), std::string());
        instrument.target.unanswered.front()(ScpiReachedLine{});
        // One empty feed answers all three messages in the order they came, each on its own line.
        QCOMPARE(instrument.session.feed(""),
                 std::string("1\n+1.00000000E+03\norlend,DDS,0,1.0\n"));
    }

    // A dialect's table beside SCPI's: its rows, a special header outside
    // IEEE 488.2's grammar, and what its suffixes refused say.
    void aConversationUnderstandsTheTablesItIsGiven_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::string>("error"); // the queue's first entry
        const auto row = [](const char* name, bool given, std::string message, std::string reply,
                            std::string error) {
            QTest::newRow(name) << given << message << reply << error;
        };
        const std::string none = "0,\"No error\"\n";
        row("a row of the table", true, "PORT1:PING?", "pong\n", none);
        row("beside SCPI's", true, "*IDN?;PORT:PING?", "orlend,DDS,0,1.0;pong\n", none);
        row("SCPI's table first", true, "FREQ?", "+7.07400000E+06\n", none);
        row("the special header, in either case", true, "x-Ping?", "special\n", none);
        // Both rows of the table are queries, so the same header without its question mark counts
        // as undefined.
        row("the special header's command form is no row", true, "X-PING", "",
            "-113,\"Undefined header\"\n");
        row("a suffix refused says the table's why", true, "PORT2:PING?", "",
            "-114,\"Header suffix out of range; one port\"\n");
        row("not given: the row", false, "PORT:PING?", "", "-113,\"Undefined header\"\n");
        // Without the table a hyphen has no place in a header, so this is a syntax error. The row
        // above is well formed and merely unknown.
        row("not given: the special header", false, "X-PING?", "", "-102,\"Syntax error\"\n");
    }
    void aConversationUnderstandsTheTablesItIsGiven()
    {
        QFETCH(bool, given);
        QFETCH(std::string, message);
        QFETCH(std::string, reply);
        QFETCH(std::string, error);
        // Makes a handler that answers with a fixed text. The inner lambda holds its own copy,
        // because the parameter is gone by the time a command calls it.
        const auto answering = [](std::string text) {
            return [text](ScpiSession& session, const ScpiUnit&) { session.answer(text); };
        };
        // PORT[1] matches PORT and PORT1. The extra true on X-PING marks it as a special header,
        // matched although it breaks the usual grammar, and the last argument is the text added to
        // a refused suffix.
        const ScpiCommandTable dialect({{"PORT[1]:PING", true, answering("pong")},
                                        {"X-PING", true, answering("special"), true}},
                                       "one port");
        const ScpiCommandTable* const both[] = {&ScpiSession::instrumentCommands(), &dialect};
        Instrument instrument;
        // A session beside the instrument's own, so that only this one is given the dialect. The
        // queue is then read through the other, as both share one status.
        ScpiSession session(instrument.shared, given ? ScpiTables(both) : ScpiSession::scpiAlone());
        QCOMPARE(session.feed(message + "\n"), reply);
        QCOMPARE(instrument.send("SYST:ERR?"), error);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output is included here, after the class
// it refers to.
ORLEND_TEST_APPLESS_MAIN(ScpiSessionTest)
#include "tst_scpisession.moc"

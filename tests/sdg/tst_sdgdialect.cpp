// Siglent's SDG dialect as a Siglent scope speaks it for a Bode plot, a
// table on the SCPI reader beside SCPI's own: the commands of a plot's
// start and its steps, the frequency rounded as every reader rounds it,
// what is kept and told back, each refusal with nothing on the line and its
// code in the queue, and the dialect understood only where it is given; on
// a generator, what BSWV and OUTP set put on the line in the order written,
// and what the generator holds told back.
#include "RecordingScpiTarget.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "SdgDialect.h"
#include "TestSuite.h"

#include <QTest>

// Feeds SCPI and SDG messages to a ScpiSession over a recording target and compares the text
// answered, the values that reached the target and the codes left in the error queue. Each test
// builds its own Generator, so nothing kept by one row can colour the next. Where the line answers
// late, the target keeps the completion callbacks; the test calls them by hand and then feeds an
// empty string, so that the session can go on with the message it had stopped in. The data-driven
// tests carry these types in their columns, which is why they are declared to Qt here.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<RecordingScpiTarget::Put>)

namespace {

// The instrument with a client's conversation in SCPI and the dialect, as
// the program composes it; or in SCPI alone; on the synthesizer or on a
// generator's line.
struct Generator
{
    // The defaults give the synthesizer with both tables. With false the session gets SCPI's
    // commands alone, though the dialect and its table are still built beside it.
    explicit Generator(bool understandsSdg = true, RecordingScpiTarget line = {})
        : target(std::move(line)),
          session(instrument, understandsSdg ? ScpiTables(tables) : ScpiSession::scpiAlone())
    {
    }

    // The order of these members matters, as C++ builds them in the order declared: the instrument
    // is given the target, the tables take the dialect's commands, and the session is given the
    // instrument and the tables. A session declared higher up would be handed members not yet
    // built.
    RecordingScpiTarget target;
    ScpiInstrument instrument{target, "orlend,DDS,0,1.0"};
    SdgDialect dialect;
    const ScpiCommandTable* const tables[2] = {&ScpiSession::instrumentCommands(),
                                               &dialect.commands()};
    ScpiSession session;

    // The newline ends the message, so callers write theirs without one. An empty result means
    // that nothing was asked, that it was refused, or that the answer still waits for the line.
    std::string run(const std::string& message) { return session.feed(message + "\n"); }
    std::vector<int> errors()
    {
        // Reading an error takes it out of the queue, oldest first, so a second call gives only
        // what was raised since. std::stoi stops at the comma after the code: -222,"..." becomes
        // -222.
        std::vector<int> codes;
        while (instrument.status().errorCount() > 0) {
            codes.push_back(std::stoi(instrument.status().nextError()));
        }
        return codes;
    }
};

} // namespace

class SdgDialectTest : public QObject
{
    Q_OBJECT

private slots:
    // A conversation understands the tables it is given, and no others.
    void withoutTheDialectItsCommandsAreNotScpi()
    {
        Generator scpiAlone(false);
        // The two refusals differ: the hyphens make this header a syntax error in plain SCPI
        // (-102), while C1:BSWV below is well formed and merely undefined (-113).
        QCOMPARE(scpiAlone.run("IDN-SGLT-PRI?"), std::string());
        scpiAlone.run("C1:BSWV FRQ,4321");
        QCOMPARE(scpiAlone.errors(), (std::vector<int>{-102, -113}));
        QVERIFY(scpiAlone.target.sets.empty());
    }

    void eachMessageSetsAnswersOrRefuses_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("answer");
        QTest::addColumn<std::vector<std::int64_t>>("sets");
        QTest::addColumn<std::vector<int>>("errors");
        using Sets = std::vector<std::int64_t>;
        using Codes = std::vector<int>;
        // The parameter types turn the literals into the exact types of the columns. Streamed
        // directly, a literal would arrive as a const char* and not match a std::string column.
        const auto row = [](const char* name, std::string message, std::string answer, Sets sets,
                            Codes errors) {
            QTest::newRow(name) << message << answer << sets << errors;
        };
        row("identity", "IDN-SGLT-PRI?", "IDN-SGLT-PRI SDG1062X\n", {}, {});
        // BSWV and the second OUTP carry no C1, as they go on under the channel of the first
        // header. Of all the pairs only the frequency shows in sets; the synthesizer is told
        // nothing of load, phase, amplitude or offset.
        row("a plot's start",
            "C1:OUTP LOAD,50;BSWV WVTP,SINE,PHSE,0,FRQ,15000,AMP,2,OFST,0;OUTP ON", "", {15000},
            {});
        row("a step", "C1:BSWV FRQ,10", "", {10}, {});
        row("a fraction, to the nearest hertz", "C1:BSWV FRQ,10.8890427", "", {11}, {});
        // 10.5 lies exactly between 10 and 11 and goes to 10, the even one; rounding halves
        // upwards would give 11.
        row("a half, to the even neighbour", "C1:BSWV FRQ,10.5", "", {10}, {});
        row("a unit", "C1:BSWV FRQ,2.5KHZ", "", {2500}, {});
        row("lower case", "c1:bswv frq,1000", "", {1000}, {});
        row("the end of the plot", "C1:OUTP OFF", "", {}, {});
        row("high impedance", "C1:OUTP LOAD,HZ", "", {}, {});
        row("past the dial", "C1:BSWV FRQ,20000000", "", {}, {-222});
        row("negative", "C1:BSWV FRQ,-5", "", {}, {-222});
        row("a square", "C1:BSWV WVTP,SQUARE,FRQ,1000", "", {}, {-224});
        // The frequency is good by itself, yet it is not set: the whole command is judged before
        // any pair takes effect.
        row("a refused pair keeps none", "C1:BSWV FRQ,1000,AMP,loud", "", {}, {-224});
        row("a name without its value", "C1:BSWV FRQ", "", {}, {-109});
        row("an unknown name", "C1:BSWV DUTY,50", "", {}, {-108});
        row("channel 2", "C2:BSWV FRQ,1000", "", {}, {-114});
        row("an unknown command", "C1:ARWV NAME,SINC", "", {}, {-113});
        row("a load the SDG has not", "C1:OUTP LOAD,75", "", {}, {-224});
        // A refusal ends its own command and not the message: 99999999 is refused, then the next
        // BSWV sets 20, still under channel 1.
        row("a refusal leaves the rest", "C1:BSWV FRQ,99999999;BSWV FRQ,20", "", {20}, {-222});
        row("the output told back", "C1:OUTP ON,LOAD,50;OUTP?", "C1:OUTP ON,LOAD,50\n", {}, {});
        // Beside SCPI's headers, in one message, each read by its own row.
        row("the special header in lower case", "idn-sglt-pri?", "IDN-SGLT-PRI SDG1062X\n", {}, {});
        row("the special header beside SCPI's identity", "*IDN?;IDN-SGLT-PRI?",
            "orlend,DDS,0,1.0;IDN-SGLT-PRI SDG1062X\n", {}, {});
        // A leading colon is how SCPI starts a path from the root. This header is taken only as it
        // stands, so the colon makes it a syntax error.
        row("the special header is no path", ":IDN-SGLT-PRI?", "", {}, {-102});
        row("the special header asks nothing", "IDN-SGLT-PRI? 1", "", {}, {-108});
        // The colon before FREQ? leaves the C1 path; the answer shows that both languages work on
        // one frequency.
        row("a set read back in SCPI", "C1:BSWV FRQ,10;:FREQ?", "+1.00000000E+01\n", {10}, {});
        row("channel 1 left unwritten", "C:BSWV FRQ,20", "", {20}, {});
        row("the channel goes on to the next header", "C1:BSWV FRQ,30;OUTP ON;OUTP?",
            "C1:OUTP ON,LOAD,HZ\n", {30}, {});
        // The two OUTP headers are separate commands. On the synthesizer the channel's OFF is kept
        // by the dialect alone, so SCPI's own query still answers 1.
        row("SCPI's own OUTP after the channel's", "C1:OUTP OFF;:OUTP?", "1\n", {}, {});
        row("a command without its channel", "BSWV FRQ,10", "", {}, {-113});
        // A header that only begins with C must not be read as channel 1 with something after it.
        row("a C that is no channel", "CALibration?", "", {}, {-113});
    }
    void eachMessageSetsAnswersOrRefuses()
    {
        QFETCH(std::string, message);
        QFETCH(std::string, answer);
        QFETCH(std::vector<std::int64_t>, sets);
        QFETCH(std::vector<int>, errors);
        // A new instrument for each row, so sets and errors hold what this one message caused.
        Generator generator;
        QCOMPARE(generator.run(message), answer);
        QCOMPARE(generator.target.sets, sets);
        QCOMPARE(generator.errors(), errors);
    }

    void theBasicWaveIsToldBackInTheSdgsForm()
    {
        Generator generator;
        // Phase is sent second and told back last: the reply has an order of its own, whatever the
        // order of the set, and adds the units.
        generator.run("C1:BSWV WVTP,SINE,PHSE,0,FRQ,15000,AMP,2,OFST,0");
        QCOMPARE(generator.run("C1:BSWV?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,15000HZ,AMP,2V,OFST,0V,PHSE,0\n"));
        // Only three pairs are sent, so the waveform and the phase told below are those kept from
        // the first message. The frequency comes back as 11HZ, the rounded value that was set and
        // not the one written.
        generator.run("C1:BSWV FRQ,10.8890427,AMP,1.5VPP,OFST,-0.25V");
        QCOMPARE(generator.run("C1:BSWV?;IDN-SGLT-PRI?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,11HZ,AMP,1.5V,OFST,-0.25V,PHSE,0;"
                             "IDN-SGLT-PRI SDG1062X\n"));
    }

    // What SYST:ERR? tells of the dialect's refusals, as PyVISA reads it.
    void aRefusalSaysWhy()
    {
        Generator generator;
        // The last BSWV takes its channel from C1 before it, not from the refused C2. Each of the
        // three commands leaves one entry, and the queue gives them back in the order raised.
        generator.run("C2:BSWV FRQ,1000;C1:BSWV WVTP,SQUARE;BSWV AMP,loud");
        QCOMPARE(generator.run("SYST:ERR?;:SYST:ERR?;:SYST:ERR?"),
                 std::string("-114,\"Header suffix out of range; the synthesizer has channel 1 "
                             "alone\";-224,\"Illegal parameter value; the synthesizer makes a sine "
                             "alone\";-224,\"Illegal parameter value; AMP takes a number\"\n"));
        // SCPI's own suffixes say nothing of channels.
        generator.run("SOUR2:FREQ 1000");
        QCOMPARE(generator.run("SYST:ERR?"), std::string("-114,\"Header suffix out of range\"\n"));
    }

    void onAGeneratorThePairsGoOnTheLineInTheirOrder_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::vector<RecordingScpiTarget::Put>>("line");
        QTest::addColumn<std::vector<int>>("errors");
        using Put = RecordingScpiTarget::Put;
        using Line = std::vector<Put>;
        using Codes = std::vector<int>;
        const Put sine{ScpiChannelSetting::Waveform, 0};
        // Voltages go on the line as whole micro-volts, so 0.5 V is written 500'000 below.
        const auto amplitude = [](std::int64_t microvolts) {
            return Put{ScpiChannelSetting::Amplitude, microvolts};
        };
        const auto offset = [](std::int64_t microvolts) {
            return Put{ScpiChannelSetting::Offset, microvolts};
        };
        const auto output = [](std::int64_t on) { return Put{ScpiChannelSetting::Output, on}; };
        // A put with no channel setting is the frequency, in micro-hertz: 15000 Hz is
        // 15'000'000'000.
        const auto frequency = [](std::int64_t microhertz) {
            return Put{std::nullopt, microhertz};
        };
        const auto row = [](const char* name, std::string message, Line line, Codes errors) {
            QTest::newRow(name) << message << line << errors;
        };
        // Five puts come of this message. The load and the phase are accepted but put nothing on
        // the line.
        row("a plot's start",
            "C1:OUTP LOAD,50;BSWV WVTP,SINE,PHSE,0,FRQ,15000,AMP,2,OFST,0;OUTP ON",
            {sine, frequency(15'000'000'000), amplitude(2'000'000), offset(0), output(1)}, {});
        row("an amplitude step before its frequency", "C1:BSWV AMP,0.5VPP,FRQ,100",
            {amplitude(500'000), frequency(100'000'000)}, {});
        // 10.8890427 Hz is 10'889'042.7 micro-hertz, which rounds to 10'889'043; the synthesizer
        // would get 11 Hz from the same text.
        row("a fraction to the generator's micro-hertz", "C1:BSWV FRQ,10.8890427",
            {frequency(10'889'043)}, {});
        row("a half micro-hertz to the even neighbour", "C1:BSWV FRQ,0.0000025HZ", {frequency(2)},
            {});
        row("a negative offset", "C1:BSWV OFST,-1.25V", {offset(-1'250'000)}, {});
        // 0.0012345 V is 1'234.5 micro-volts, a half again, and goes to the even 1'234.
        row("an amplitude to the micro-volt", "C1:BSWV AMP,0.0012345", {amplitude(1'234)}, {});
        row("the output off", "C1:OUTP OFF", {output(0)}, {});
        row("the load alone switches nothing", "C1:OUTP LOAD,HZ", {}, {});
        row("an amplitude past the generator's refuses the whole", "C1:BSWV FRQ,100,AMP,25", {},
            {-222});
        row("an offset past the generator's", "C1:BSWV OFST,-11", {}, {-222});
        // The amplitude is in range and written first, but the line stays empty: all pairs are
        // checked before the first is put.
        row("a frequency past its range", "C1:BSWV AMP,1,FRQ,70000000", {}, {-222});
        row("a square is none of the generator's", "C1:BSWV WVTP,SQUARE", {}, {-224});
    }
    void onAGeneratorThePairsGoOnTheLineInTheirOrder()
    {
        QFETCH(std::string, message);
        QFETCH(std::vector<RecordingScpiTarget::Put>, line);
        QFETCH(std::vector<int>, errors);
        Generator generator(true, RecordingScpiTarget::generator());
        // A set answers nothing, refused or not; refusals show only in the queue.
        QCOMPARE(generator.run(message), std::string());
        QCOMPARE(generator.target.line, line);
        QCOMPARE(generator.errors(), errors);
    }

    // What the generator holds, not what was sent: its own rounding shows.
    void onAGeneratorWhatItHoldsIsToldBack()
    {
        Generator generator(true, RecordingScpiTarget::generator());
        QCOMPARE(generator.run("C1:BSWV?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,0HZ,AMP,4V,OFST,0V,PHSE,0\n"));
        generator.run("C1:BSWV FRQ,1000,AMP,2.5,OFST,-0.5;OUTP ON");
        QCOMPARE(generator.run("C1:BSWV?;OUTP?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,1000HZ,AMP,2.5V,OFST,-0.5V,PHSE,0;"
                             "C1:OUTP ON,LOAD,HZ\n"));
        // Changes what the generator holds without a command, so a reply made from the last values
        // sent would still say 2.5V and ON.
        generator.target.held[ScpiChannelSetting::Amplitude] = 2'499'000;
        generator.target.held[ScpiChannelSetting::Output] = 0;
        QCOMPARE(generator.run("C1:BSWV?;OUTP?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,1000HZ,AMP,2.499V,OFST,-0.5V,PHSE,0;"
                             "C1:OUTP OFF,LOAD,HZ\n"));
        // Only the frequency is sent, and the amplitude must still be told as 2.499V. Here the
        // dialect and SCPI's FREQ? have to agree to the micro-hertz.
        generator.run("C1:BSWV FRQ,10.8890427");
        QCOMPARE(generator.run("C1:BSWV?;:FREQ?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,10.889043HZ,AMP,2.499V,OFST,-0.5V,PHSE,0;"
                             "+1.08890430E+01\n"));
    }

    // The queries ask the generator first, and wait for it: what it holds
    // now is told, even what another hand changed on its panel.
    void onAGeneratorTheQueriesAskItFirst()
    {
        RecordingScpiTarget line = RecordingScpiTarget::generator();
        // Set before the line is moved into the Generator, so that even its first request is left
        // unanswered until the test calls the callback.
        line.answerLater = true;
        Generator generator(true, std::move(line));
        generator.target.held[ScpiChannelSetting::Amplitude] = 2'000'000;
        QCOMPARE(generator.run("C1:BSWV?;OUTP?"), std::string());
        // One request for two queries: OUTP? does not ask until BSWV? has its answer.
        QCOMPARE(generator.target.readBacks, 1);
        QVERIFY(!generator.session.wantsInput());
        // Changed after the request but before its reply. The 3V expected below shows that the
        // value is taken when the reply comes, not when the query was read.
        generator.target.held[ScpiChannelSetting::Amplitude] = 3'000'000;
        generator.target.held[ScpiChannelSetting::Output] = 1;
        // The exchange leaves an empty function in the slot and keeps the vector's length, so the
        // next request is found at index 1.
        std::exchange(generator.target.unanswered[0], {})(ScpiReachedLine{});
        // OUTP? asks again, once BSWV? has answered.
        QCOMPARE(generator.session.feed(""), std::string());
        QCOMPARE(generator.target.readBacks, 2);
        // A failed request does not silence the query: OUTP? still tells what is held, and the
        // fault goes to the queue as -240.
        std::exchange(generator.target.unanswered[1], {})(ScpiLineFault{"no reply"});
        QCOMPARE(generator.session.feed(""),
                 std::string("C1:BSWV WVTP,SINE,FRQ,0HZ,AMP,3V,OFST,0V,PHSE,0;"
                             "C1:OUTP ON,LOAD,HZ\n"));
        QCOMPARE(generator.errors(), (std::vector<int>{-240}));

        // The synthesizer has nothing to tell: answered at once.
        Generator synthesizer;
        QCOMPARE(synthesizer.run("C1:OUTP?"), std::string("C1:OUTP OFF,LOAD,HZ\n"));
    }

    // *OPC? waits for every value of the message, and tells a failed one.
    void onAGeneratorOpcWaitsForTheWholeWave()
    {
        RecordingScpiTarget line = RecordingScpiTarget::generator();
        line.answerLater = true;
        Generator generator(true, std::move(line));
        QCOMPARE(generator.run("C1:BSWV FRQ,1000,AMP,1;*OPC?"), std::string());
        // Two pairs make two puts, each with a completion of its own, and *OPC? has to wait for
        // both.
        QCOMPARE(generator.target.unanswered.size(), std::size_t(2));
        std::exchange(generator.target.unanswered[0], {})(ScpiReachedLine{});
        QCOMPARE(generator.session.feed(""), std::string());
        std::exchange(generator.target.unanswered[1], {})(ScpiLineFault{"no reply"});
        // The answer is 0 and not 1, because one of the two puts failed, though the other reached
        // the line.
        QCOMPARE(generator.session.feed(""), std::string("0\n"));
        QCOMPARE(generator.errors(), (std::vector<int>{-240}));
    }

    // One wave for the instrument, whichever client set it.
    void everyConversationSeesTheOneWave()
    {
        Generator generator;
        // The second session is given the same instrument and the same tables, hence the same
        // dialect object; the load and the amplitude it sets are therefore seen by the first.
        ScpiSession other(generator.instrument, generator.tables);
        other.feed("C1:OUTP ON,LOAD,50;BSWV AMP,3\n");
        QCOMPARE(
            generator.run("C1:OUTP?;BSWV?"),
            std::string("C1:OUTP ON,LOAD,50;C1:BSWV WVTP,SINE,FRQ,0HZ,AMP,3V,OFST,0V,PHSE,0\n"));
    }
};

ORLEND_TEST_APPLESS_MAIN(SdgDialectTest)
#include "tst_sdgdialect.moc"

// Both lines as their callers see them: the range and step of what is on
// the line, a frequency rounded to that step, and what the device took.
#include "FakeSerialPort.h"
#include "GeneratorLine.h"
#include "SynthesizerLine.h"
#include "TestSuite.h"

#include <QTest>

namespace {

constexpr std::int64_t kHertz = 1'000'000; // in micro-hertz
// 10 to the 12th, beyond 32 bits; the product is formed in 64 because kHertz already is.
constexpr std::int64_t kMegahertz = 1'000'000 * kHertz;

GeneratorChoice choice(const char* text)
{
    // Throws if the text is not a readable choice, so a mistyped one stops the test.
    return std::get<GeneratorChoice>(readGeneratorChoice(text));
}

std::optional<std::int64_t> settable(FrequencyLine& line, std::int64_t microhertz)
{
    // Out of range becomes an empty optional, so that one QCOMPARE can expect either a rounded
    // frequency or a refusal.
    const auto value = line.settable(microhertz);
    if (std::holds_alternative<OutOfRange>(value)) {
        return std::nullopt;
    }
    return std::get<std::int64_t>(value);
}

// A JDS6600 that answers its model and one set of 1000.02 Hz.
struct Jds6600
{
    // Owned by the line below through its unique_ptr and kept here to look at. It must be declared
    // before the line, since members are initialised in the order of declaration.
    FakeSerialPort* port = new FakeSerialPort;
    GeneratorLine line{std::unique_ptr<SerialPort>(port), choice("jds6600")};

    Jds6600()
    {
        port->setRThreshold(1);
        // In the order of the commands: maximum, outputs, the set's acknowledgement and its
        // read-back. A test that sets another frequency must replace the last.
        for (const char* reply : {":r00=60.", ":r20=1,0.", ":ok", ":r23=100002,0."}) {
            port->replies.push_back({std::string(reply) + "\r\n", 0});
        }
    }
};

} // namespace

class FrequencyLineTest : public QObject
{
    Q_OBJECT

private slots:
    void theSynthesizersLineIsItsDialRangeInWholeHertz()
    {
        SynthesizerLine synthesizer{std::make_unique<FakeSerialPort>()};
        FrequencyLine& line = synthesizer.frequencyLine();
        const LineRange range = line.frequencyRange();
        QCOMPARE(range.lowestMicrohertz, 0);
        QCOMPARE(range.highestMicrohertz, 16'777'215 * kHertz);
        QCOMPARE(range.resolutionPowerOfTen, 0);
        // Halves to even, as the program rounds to the hertz.
        QCOMPARE(settable(line, 1000 * kHertz + kHertz / 2), 1000 * kHertz);
        QCOMPARE(settable(line, 1001 * kHertz + kHertz / 2), 1002 * kHertz);
        // The half goes to the even 16'777'216, one above the highest, so the range is checked
        // after rounding. In the same way -1 micro-hertz becomes 0 and is allowed, while a whole
        // hertz below zero is not.
        QCOMPARE(settable(line, 16'777'215 * kHertz + kHertz / 2), std::nullopt);
        QCOMPARE(settable(line, -1), 0);
        QCOMPARE(settable(line, -kHertz), std::nullopt);
    }

    void aGeneratorsRangeIsItsChoicesUntilTheUnitTellsItsModel_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<int>("resolution");
        // A family alone gives the highest maximum and the finest step that its models allow. The
        // type is spelled out because the column takes exactly qint64, which may be another type
        // than std::int64_t.
        QTest::newRow("FeelTech, any model") << "feeltech" << qint64{100 * kMegahertz} << -6;
        QTest::newRow("JDS6600 family, any model") << "jds6600" << qint64{80 * kMegahertz} << -3;
        QTest::newRow("named FY6900") << "feeltech:fy6900" << qint64{60 * kMegahertz} << -6;
        QTest::newRow("named JDS6600") << "jds6600:jds6600" << qint64{60 * kMegahertz} << -2;
        QTest::newRow("named PSG9080") << "jds6600:psg9080" << qint64{80 * kMegahertz} << -3;
    }

    void aGeneratorsRangeIsItsChoicesUntilTheUnitTellsItsModel()
    {
        QFETCH(QString, chosen);
        QFETCH(qint64, highest);
        QFETCH(int, resolution);
        GeneratorLine generator{std::make_unique<FakeSerialPort>(),
                                choice(chosen.toUtf8().constData())};
        const LineRange range = generator.frequencyLine().frequencyRange();
        QCOMPARE(range.lowestMicrohertz, 0);
        QCOMPARE(range.highestMicrohertz, highest);
        QCOMPARE(range.resolutionPowerOfTen, resolution);
        QCOMPARE(settable(generator.frequencyLine(), highest), highest);
        // One hertz is more than every step in the table, so it cannot be rounded back into the
        // range.
        QCOMPARE(settable(generator.frequencyLine(), highest + kHertz), std::nullopt);
    }

    void aGeneratorTellsWhatItHoldsAndThenItsModelsRangeAndStep()
    {
        Jds6600 unit;
        FrequencyLine& line = unit.line.frequencyLine();
        std::optional<LineFate> fate;
        std::optional<LineWritten> written;
        FrequencyLine::Listener listener{[&](const LineWritten& sent) { written = sent; },
                                         [&](const LineFate& told) { fate = told; }};
        // 1000.015 Hz, a half of the JDS6600's 0.01 Hz: to the even 1000.02.
        QVERIFY(!line.setFrequency(1000 * kHertz + 15'000, std::move(listener)));
        // Waiting here runs the event loop, in which the replies are taken and the fate is told.
        QTRY_VERIFY(fate.has_value());
        QCOMPARE(takenMicrohertz(*fate), 1000 * kHertz + 20'000);
        QVERIFY(written && std::holds_alternative<GeneratorWritten>(*written));
        QCOMPARE(std::get<GeneratorWritten>(*written).value, 1000 * kHertz + 20'000);
        // The two questions come before the write, whose 100002 is 1000.02 Hz in steps of 0.01 Hz.
        QVERIFY(unit.port->output().starts_with(":r00=0.\r\n:r20=0.\r\n:w23=100002,0.\r\n"));
        QCOMPARE(line.latestMicrohertz(), 1000 * kHertz + 20'000);

        // The model has replaced the family's figures: 60 MHz instead of 80 and 0.01 Hz instead of
        // 0.001.
        const LineRange range = line.frequencyRange();
        QCOMPARE(range.highestMicrohertz, 60 * kMegahertz);
        QCOMPARE(range.resolutionPowerOfTen, -2);
        QCOMPARE(settable(line, 1000 * kHertz + 5'000), 1000 * kHertz);
        QCOMPARE(settable(line, 60 * kMegahertz + kHertz), std::nullopt);
        QVERIFY(line.generator() == &unit.line.driver());
    }

    void aFrequencyAskedBeforeTheModelIsKnownIsRoundedOnceToItsStep()
    {
        // The family's finest step is the PSG9080's millihertz; rounded to it
        // first, 1000.0051 Hz would be 1000.005 and then the JDS6600's 1000.00.
        Jds6600 unit;
        // The set becomes 1000.01 Hz here, so the read-back prepared for 1000.02 is exchanged.
        unit.port->replies.back() = {":r23=100001,0.\r\n", 0};
        FrequencyLine& line = unit.line.frequencyLine();
        // Until the model is known the frequency is handed back unrounded, although the range
        // already names a step of 0.001 Hz.
        QCOMPARE(settable(line, 1000 * kHertz + 5'100), 1000 * kHertz + 5'100);
        std::optional<LineFate> fate;
        QVERIFY(!line.setFrequency(1000 * kHertz + 5'100,
                                   {{}, [&](const LineFate& told) { fate = told; }}));
        QTRY_VERIFY(fate.has_value());
        QCOMPARE(takenMicrohertz(*fate), 1000 * kHertz + 10'000);
        QVERIFY(unit.port->output().find(":w23=100001,0.\r\n") != std::string::npos);
    }

    void aRefusalIsToldInTheSynthesizersWords()
    {
        GeneratorLine generator{std::make_unique<FakeSerialPort>(), choice("feeltech")};
        // 101 MHz is above the highest of the family, so it is refused by the call itself and no
        // model need be known.
        const auto refused =
            generator.frequencyLine().setFrequency(101 * kMegahertz, FrequencyLine::Listener{});
        QVERIFY(refused && std::holds_alternative<OutOfRange>(*refused));

        auto* port = new FakeSerialPort;
        // Makes the next attempt to open fail. The refusal then carries the port's failure, and
        // nothing has been written.
        port->nextOpenFailure = PortFailure{PortFailure::Kind::NotFound, "/dev/ttyUSB9", "gone"};
        GeneratorLine absent{std::unique_ptr<SerialPort>(port), choice("feeltech")};
        const auto notOpened =
            absent.frequencyLine().setFrequency(1000 * kHertz, FrequencyLine::Listener{});
        QVERIFY(notOpened && std::holds_alternative<PortFailure>(*notOpened));
        QVERIFY(port->output().empty());
    }
};

ORLEND_TEST_GUILESS_MAIN(FrequencyLineTest)
#include "tst_frequencyline.moc"

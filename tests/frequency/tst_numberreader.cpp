// Numbers with units read exactly, and every caller reading them alike.
#include "MemoryCsv.h"
#include "NumberReader.h"
#include "SweepPlan.h"
#include "SynthesizerSetup.h"
#include "TestSuite.h"

#include "NumberTexts.h"

#include <QTest>

namespace {

// A name that matches no branch, the table's "µs" among them, comes out as microseconds. A new
// notation therefore needs its own branch here before a row may name it, or its texts are read as
// durations. The result is never null, so the test dereferences it unchecked.
const NumberNotation* notationNamed(const QString& name)
{
    if (name == "hertz") {
        return &notation::kHertz;
    }
    if (name == "rigctl") {
        return &notation::kBareHertz;
    }
    if (name == "ppm") {
        return &notation::kPpmThousandths;
    }
    if (name == "mHz") {
        return &notation::kMillihertz;
    }
    return &notation::kMicroseconds;
}

// What was read, as one comparable line: "7074000", "-9000000",
// "between 1 (rounds to 2)", "not a number", "empty".
QString described(const std::variant<ExactNumber, NumberMistake>& read)
{
    // The mistake is looked for first, because std::get below throws when the variant holds the
    // other alternative.
    if (const auto* mistake = std::get_if<NumberMistake>(&read)) {
        return *mistake == NumberMistake::Empty ? QStringLiteral("empty")
                                                : QStringLiteral("not a number");
    }
    const ExactNumber& number = std::get<ExactNumber>(read);
    // An empty whole() is what tells a value between two steps from one that lies on a step:
    // 7074000.5 in hertz has no whole value and takes the longer form below.
    if (const auto whole = number.whole()) {
        return QString::number(*whole);
    }
    // The sign is printed from negative, apart from steps, since a value such as minus a half has
    // no whole step left to carry it. 1.5 Hz reads as "between 1 (rounds to 2)".
    return QStringLiteral("between %1%2 (rounds to %3)")
        .arg(number.negative ? "-" : "")
        .arg(number.steps)
        .arg(number.rounded());
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The long table pins the reader itself;
// the later slots pin how offsets, memories, sweeps and dwells use its result.
class NumberReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryFormExactly_data()
    {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");

        // Texts with more digits than fit end at this one bound, whatever their length. Taking it
        // from the constant keeps the rows right if the bound moves; the negative row expects the
        // same bound with a minus sign.
        const QString far = QString::number(ExactNumber::kFarOutOfRange);
        const struct
        {
            const char* notation;
            const char* text;
            QString read;
        } rows[] = {
            // Decimal fractions of a unit that a double cannot hold exactly.
            {"hertz", "1.001M", "1001000"},
            {"hertz", "16.777215M", "16777215"},
            {"hertz", "3.579545M", "3579545"},
            {"hertz", "10.7M", "10700000"},
            {"hertz", "0.000001M", "1"},
            {"hertz", "0.0000001M", "between 0 (rounds to 0)"},
            {"hertz", "0.0000005M", "between 0 (rounds to 0)"},
            {"hertz", "0.0000015M", "between 1 (rounds to 2)"},
            {"hertz", "0.00000051M", "between 0 (rounds to 1)"},
            {"hertz", "7074000.5", "between 7074000 (rounds to 7074000)"},
            {"hertz", "7074001.5", "between 7074001 (rounds to 7074002)"},
            // Units in either case, signs and blanks.
            {"hertz", "7074000", "7074000"},
            {"hertz", "7.074MHz", "7074000"},
            {"hertz", "7.074mhz", "7074000"},
            {"hertz", "7074k", "7074000"},
            {"hertz", "7074KHZ", "7074000"},
            {"hertz", "455k", "455000"},
            {"hertz", "7074000Hz", "7074000"},
            {"hertz", "-9M", "-9000000"},
            {"hertz", "+455k", "455000"},
            {"hertz", " 7.074 MHz\t", "7074000"},
            {"hertz", "7074000 Hz", "7074000"},
            {"hertz", ".5k", "500"},
            {"hertz", "7.k", "7000"},
            {"hertz", "-0", "0"},
            {"hertz", "000000000000000000000000016777215", "16777215"},
            // Far too many digits: far out of range, never wrapped around.
            {"hertz", "99999999999999999999999", far},
            {"hertz", "-99999999999999999999M", "-" + far},
            // Refusals.
            {"hertz", "", "empty"},
            {"hertz", "  ", "empty"},
            {"hertz", "M", "not a number"},
            {"hertz", "-", "not a number"},
            {"hertz", ".", "not a number"},
            {"hertz", "7,074k", "not a number"},
            {"hertz", "7.0.4", "not a number"},
            {"hertz", "7e6", "not a number"},
            {"hertz", "inf", "not a number"},
            {"hertz", "nan", "not a number"},
            {"hertz", "7.074G", "not a number"},
            {"hertz", "0x10", "not a number"},
            {"hertz", "7 074k", "not a number"},
            {"hertz", "- 9M", "not a number"},
            {"hertz", "++9", "not a number"},
            {"hertz", "7.074MM", "not a number"},
            // Hamlib's clients: fractions and exponents, no units.
            {"rigctl", "7074000.000000", "7074000"},
            {"rigctl", "7.074e6", "7074000"},
            {"rigctl", "7.074E+6", "7074000"},
            {"rigctl", "70740000e-1", "7074000"},
            {"rigctl", "7074000.4", "between 7074000 (rounds to 7074000)"},
            {"rigctl", "5e-1", "between 0 (rounds to 0)"},
            {"rigctl", "1e999999", far},
            {"rigctl", "1e-999999", "between 0 (rounds to 0)"},
            {"rigctl", "7074k", "not a number"},
            {"rigctl", "7e", "not a number"},
            {"rigctl", "7e+", "not a number"},
            {"rigctl", "e6", "not a number"},
            // ppm in thousandths.
            {"ppm", "20", "20000"},
            {"ppm", "-3.125", "-3125"},
            {"ppm", "+0.5", "500"},
            {"ppm", "1.0005", "between 1000 (rounds to 1000)"},
            {"ppm", "12x", "not a number"},
            // A measurement to the millihertz.
            {"mHz", "10000200.25", "10000200250"},
            {"mHz", "10.0002M", "10000200000"},
            // Durations in microseconds; a bare number is milliseconds.
            {"µs", "100", "100000"},
            {"µs", "100ms", "100000"},
            {"µs", "0.5s", "500000"},
            {"µs", "2 S", "2000000"},
            {"µs", "0.0000004s", "between 0 (rounds to 0)"},
            {"µs", "10min", "not a number"},
        };
        for (const auto& row : rows) {
            // The tag joins notation and text so that one text under two notations stays apart:
            // 7074k is a number in hertz and a refusal in rigctl. fromUtf8 matters for "µs", whose
            // first letter is not ASCII.
            QTest::addRow("%s %s", row.notation, row.text)
                << QString::fromUtf8(row.notation) << QString::fromUtf8(row.text) << row.read;
        }
    }

    void readsEveryFormExactly()
    {
        QFETCH(QString, notation);
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(described(readNumber(text.toStdString(), *notationNamed(notation))), read);
    }

    // Each place a person or a file gives a frequency takes what the reader
    // reads: the offset, a memory's hertz, a sweep's ends.
    void everyCallerTakesTheExactValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("hertz");
        QTest::newRow("1.001M") << "1.001M" << qint64(1'001'000);
        QTest::newRow("16.777215M") << "16.777215M" << qint64(16'777'215);
        QTest::newRow("3.579545MHz") << "3.579545MHz" << qint64(3'579'545);
    }

    void everyCallerTakesTheExactValue()
    {
        QFETCH(QString, text);
        QFETCH(qint64, hertz);
        const std::string typed = text.toStdString();

        // A refusal turns into -1, which no row expects, so it fails as a plain comparison and not
        // as access to an empty optional.
        QCOMPARE(readOffsetHertz(typed).value_or(-1), hertz);

        const MemoryCsvRead memories = readMemoryCsv("name,hertz\nm," + typed + "\n");
        QVERIFY(memories.problems.empty());
        QCOMPARE(memories.memories.at(0).hertz, hertz);

        SweepSettings sweep;
        // The result is false when the texts were accepted, hence the negation. One text serves as
        // both ends, so start and stop must come out equal; the third text is not compared.
        QVERIFY(!readSweepFrequencies({typed, typed, "1k"}, sweep));
        QCOMPARE(sweep.startHz, hertz);
        QCOMPARE(sweep.stopHz, hertz);
    }

    // Where hertz are rounded (--set, a sweep, rigctl), the same text gives
    // the same hertz as in the window's fields.
    void roundsAsEveryReaderOfFrequenciesRounds_data()
    {
        QTest::addColumn<QString>("megahertz");
        QTest::addColumn<qint64>("hertz");
        for (const NumberText& text : kNumberTexts) {
            QTest::newRow(text.name) << text.megahertz << qint64(text.hertz);
        }
    }

    void roundsAsEveryReaderOfFrequenciesRounds()
    {
        QFETCH(QString, megahertz);
        QFETCH(qint64, hertz);
        // The list holds bare megahertz, and the added "M" makes the hertz notation scale them by
        // a million. Each text has to be a valid number, since std::get throws on a mistake.
        const auto read = readNumber(megahertz.toStdString() + "M", notation::kHertz);
        QCOMPARE(std::get<ExactNumber>(read).rounded(), hertz);
    }

    // What falls between hertz is refused where whole hertz are the rule.
    void anOffsetOrAMemoryBetweenHertzIsRefused()
    {
        // 0.0000001M is a tenth of a hertz and 16.7772155M is 16,777,215.5 Hz. Neither may be
        // rounded to a neighbour here, unlike in a sweep.
        QVERIFY(!readOffsetHertz("0.0000001M"));
        QVERIFY(!readOffsetHertz("16.7772155M"));
        QVERIFY(!readOffsetHertz("16.777216M")); // one past the largest
        QCOMPARE(readMemoryCsv("name,hertz\nm,7074000.5\n").problems.at(0).kind,
                 MemoryCsvProblem::Kind::BadHertz);
    }

    void aDwellIsReadToTheMicrosecondUpToAnHour()
    {
        using std::chrono::microseconds;
        // 0.1234567 s is 123,456.7 µs and comes out as 123,457: a dwell between microseconds is
        // rounded, not refused. The fallback of -1 µs stands for a refusal and equals no expected
        // value.
        QCOMPARE(readDwell("0.1234567s").value_or(microseconds(-1)), microseconds(123'457));
        QCOMPARE(readDwell("3600s").value_or(microseconds(-1)), microseconds(3'600'000'000));
        // The hour itself is accepted above and one microsecond more is refused, so the limit is
        // inclusive. The text of many nines must be refused as well, not wrapped into a small
        // dwell.
        QVERIFY(!readDwell("3600.000001s"));
        QVERIFY(!readDwell("-1ms"));
        QVERIFY(!readDwell("99999999999999999999999s"));
    }
};

// The class with Q_OBJECT stands in a source file, so its moc output has to be included below;
// without it the meta-object code would be missing at link time.
ORLEND_TEST_GUILESS_MAIN(NumberReaderTest)
#include "tst_numberreader.moc"

/*
 * Checks the way from three typed fields to a total in hertz and from a total to the eight bytes
 * of a frame. Tables filled by the _data slots drive the slots of the same name, one run per row;
 * malformed UTF-8 is tested in a plain loop instead. The total is expected to be exact: the fields
 * are added as decimal numbers and rounded once, halves to even, which several rows check with
 * values a double cannot tell apart. A total has to fit 32 signed bits, and encodeFrame then
 * narrows that to 0 to 16777215.
 */
#include "FrequencyFrame.h"
#include "TestSuite.h"

#include "NumberTexts.h"

#include <QTest>

namespace {

// Gives the frame in the notation of the expected column, such as "07 0C 01 00", so a mismatch can
// be read byte by byte.
QByteArray hexBytes(const FrequencyFrame& frame)
{
    return QByteArray(reinterpret_cast<const char*>(frame.data()), frame.size())
        .toHex(' ')
        .toUpper();
}

} // namespace

class FrequencyFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void computesTheTotalOfTheFields_data();
    void computesTheTotalOfTheFields();
    void refusesFieldsThatAreNotNumbers_data();
    void refusesFieldsThatAreNotNumbers();
    void refusesMalformedUtf8();
    void refusesTotalsBeyondThirtyTwoBits_data();
    void refusesTotalsBeyondThirtyTwoBits();
    void encodesTheFrame_data();
    void encodesTheFrame();
    void refusesFrequenciesOutOfRange_data();
    void refusesFrequenciesOutOfRange();
    void convertsHexDigitsToNibbles_data();
    void convertsHexDigitsToNibbles();
};

void FrequencyFrameTest::computesTheTotalOfTheFields_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("khz");
    QTest::addColumn<QString>("hz");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<int>("expected");

    // Typed parameters turn the literals into QString and make a forgotten column a compile error,
    // where a bare chain of << would only fail when the test runs.
    const auto row = [](const char* name, const QString& mhz, const QString& khz, const QString& hz,
                        const QString& decimalPoint, int expected) {
        QTest::newRow(name) << mhz << khz << hz << decimalPoint << expected;
    };
    row("10 MHz from the scroll bar", "10", "000", "000", ".", 10000000);
    // The same hertz as the same text gives anywhere else.
    for (const NumberText& text : kNumberTexts) {
        // The shared texts go into the MHz field with the others at zero, so text.hertz alone
        // decides the expected total.
        row(text.name, text.megahertz, "000", "000", ".", text.hertz);
    }
    row("1 234 567", "1", "234", "567", ".", 1234567);
    row("all zero", "0", "000", "000", ".", 0);
    row("fraction of a MHz", "1.5", "000", "000", ".", 1500000);
    // The tie rows tell rounding to even from rounding half up: 0.5 gives 0 and 2.5 gives 2, while
    // 1.5 gives 2 under both rules.
    row("0.5 Hz rounds to even 0", "0", "000", "0.5", ".", 0);
    row("1.5 Hz rounds to even 2", "0", "000", "1.5", ".", 2);
    row("2.5 Hz rounds to even 2", "0", "000", "2.5", ".", 2);
    row("-2.5 Hz rounds to even -2", "0", "000", "-2.5", ".", -2);
    row("2.6 Hz rounds up", "0", "000", "2.6", ".", 3);
    row("typed Hz beyond 999", "0", "000", "1500", ".", 1500);
    row("typed kHz beyond 999", "0", "5000", "000", ".", 5000000);
    row("17 MHz still computes", "17", "000", "000", ".", 17000000);
    row("negative MHz", "-1", "000", "000", ".", -1000000);
    row("explicit plus sign", "+1", "000", "000", ".", 1000000);
    row("full-width digits", "１０", "０００", "１２３", ".", 10000123);
    row("full-width sign and point", "－０．５", "000", "000", ".", -500000);
    // The escape ends after four hex digits, so the text is the minus sign U+2212 and then a 1.
    row("minus sign U+2212", "\u22121", "000", "000", ".", -1000000);
    row("surrounding blanks", " 1 ", "\t2\u3000", "\u30003", ".", 1002003);
    row("leading point", ".5", "000", "000", ".", 500000);
    row("trailing point", "5.", "000", "000", ".", 5000000);
    row("locale decimal comma", "1,5", "000", "000", ",", 1500000);
    row("full-width comma with a comma locale", "1，5", "000", "000", ",", 1500000);
    row("largest signed 32-bit total", "0", "000", "2147483647", ".", 2147483647);
    // The subtraction keeps the value an int, since 2147483648 on its own is too large for one.
    row("smallest signed 32-bit total", "0", "000", "-2147483648", ".", -2147483647 - 1);
    row("a tiny fraction rounds to 0", "0." + QString(400, '0') + "1", "0", "0", ".", 0);
    // Each field at its power of ten, added exactly and rounded once.
    row("what a double prints for 1.001 MHz", "0", "0", "1000999.9999999999", ".", 1001000);
    // 0.0000005 MHz is 0.5 Hz, and with the other half that makes exactly 1. Rounding each field
    // by itself would give 0 + 0.
    row("halves in two fields make a hertz", "0.0000005", "0", "0.5", ".", 1);
    // A double would read this as exactly 2.5, and the tie would go to 2. The last digit has to
    // survive for the result to be 3.
    row("a half and a hair above it", "0", "0", "2.500000000000000001", ".", 3);
    row("a half and a hair below it", "0", "0", "2.499999999999999999", ".", 2);
    // 2000000000 - 1999000000 = 1000000. A field may be large or negative as long as the sum fits.
    row("fields that cancel", "2000", "-1999000", "0", ".", 1000000);
}

void FrequencyFrameTest::computesTheTotalOfTheFields()
{
    QFETCH(QString, mhz);
    QFETCH(QString, khz);
    QFETCH(QString, hz);
    QFETCH(QString, decimalPoint);
    QFETCH(int, expected);

    const FrequencyResult result = computeFrequency(
        {mhz.toStdString(), khz.toStdString(), hz.toStdString()}, decimalPoint.toStdString());
    QVERIFY(std::holds_alternative<std::int32_t>(result));
    QCOMPARE(std::get<std::int32_t>(result), expected);
}

void FrequencyFrameTest::refusesFieldsThatAreNotNumbers_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("khz");
    QTest::addColumn<QString>("hz");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("empty");

    // Takes FieldName itself and casts it in one place, as the column holds an int.
    const auto row = [](const char* name, const QString& mhz, const QString& khz, const QString& hz,
                        const QString& decimalPoint, FieldName field, bool empty) {
        QTest::newRow(name) << mhz << khz << hz << decimalPoint << static_cast<int>(field) << empty;
    };
    row("empty MHz", "", "000", "000", ".", FieldName::MHz, true);
    // Blanks alone, the ideographic space U+3000 among them, are reported as empty, unlike the
    // malformed texts below.
    row("blank kHz", "0", " \u3000 ", "000", ".", FieldName::KHz, true);
    row("letters in Hz", "0", "000", "abc", ".", FieldName::Hz, false);
    row("two points", "1.2.3", "000", "000", ".", FieldName::MHz, false);
    row("sign alone", "-", "000", "000", ".", FieldName::MHz, false);
    row("point alone", ".", "000", "000", ".", FieldName::MHz, false);
    row("two signs", "--1", "000", "000", ".", FieldName::MHz, false);
    row("sign after digits", "1-", "000", "000", ".", FieldName::MHz, false);
    // A general parser such as strtod would accept this row and the next three, so they pin down
    // that only plain decimal notation is allowed.
    row("exponent", "1e3", "000", "000", ".", FieldName::MHz, false);
    row("infinity", "inf", "000", "000", ".", FieldName::MHz, false);
    row("not a number", "nan", "000", "000", ".", FieldName::MHz, false);
    row("hexadecimal", "0x10", "000", "000", ".", FieldName::MHz, false);
    row("group separator", "0", "1,000", "000", ".", FieldName::KHz, false);
    // With a comma as the decimal point, 1.500 could mean 1500 to the person typing. It is refused
    // instead of being read as 1.5.
    row("point where it groups thousands", "0", "1.500", "000", ",", FieldName::KHz, false);
    row("inner space", "1 0", "000", "000", ".", FieldName::MHz, false);
    row("unit typed in", "10MHz", "000", "000", ".", FieldName::MHz, false);
}

void FrequencyFrameTest::refusesFieldsThatAreNotNumbers()
{
    QFETCH(QString, mhz);
    QFETCH(QString, khz);
    QFETCH(QString, hz);
    QFETCH(QString, decimalPoint);
    QFETCH(int, field);
    QFETCH(bool, empty);

    const FrequencyResult result = computeFrequency(
        {mhz.toStdString(), khz.toStdString(), hz.toStdString()}, decimalPoint.toStdString());
    // The pointer is null for the other two outcomes, so QVERIFY has to come before it is used.
    const auto* failure = std::get_if<FieldNotANumber>(&result);
    QVERIFY(failure);
    QCOMPARE(static_cast<int>(failure->field), field);
    QCOMPARE(failure->empty, empty);
}

void FrequencyFrameTest::refusesMalformedUtf8()
{
    // In turn: a byte that never occurs in UTF-8, a three byte sequence cut short, an overlong
    // form of the digit 1, and an encoded surrogate. A lenient decoder would read the third as 11.
    // They stay std::string throughout, because a QString would replace the bad bytes before
    // computeFrequency saw them.
    for (const std::string bad : {"1\xff", "\xe3\x81", "1\xc0\xb1", "\xed\xa0\x80"}) {
        const FrequencyResult result = computeFrequency({bad, "0", "0"}, ".");
        const auto* failure = std::get_if<FieldNotANumber>(&result);
        QVERIFY(failure);
        QCOMPARE(failure->field, FieldName::MHz);
    }
}

void FrequencyFrameTest::refusesTotalsBeyondThirtyTwoBits_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("hz");

    const auto row = [](const char* name, const QString& mhz, const QString& hz) {
        QTest::newRow(name) << mhz << hz;
    };
    row("3000 MHz", "3000", "0");
    row("-3000 MHz", "-3000", "0");
    row("one past the largest", "0", "2147483648");
    // The tie goes to the even 2147483648, so the value leaves the range only through rounding.
    row("half past the largest rounds up past it", "0", "2147483647.5");
    row("one below the smallest", "0", "-2147483649");
    row("more digits than a double holds", QString(400, '9'), "0");
    // The amounts do not cancel: the MHz field weighs a million times as much as the Hz field, so
    // the exact sum is still far out of range.
    row("infinities that cancel", QString(400, '9'), "-" + QString(400, '9'));
}

void FrequencyFrameTest::refusesTotalsBeyondThirtyTwoBits()
{
    QFETCH(QString, mhz);
    QFETCH(QString, hz);

    const FrequencyResult result =
        computeFrequency({mhz.toStdString(), "0", hz.toStdString()}, ".");
    QVERIFY(std::holds_alternative<TotalOutOfRange>(result));
}

void FrequencyFrameTest::encodesTheFrame_data()
{
    QTest::addColumn<int>("frequencyHz");
    QTest::addColumn<QString>("hexDigits");
    QTest::addColumn<QByteArray>("frame");

    // The hex digits 989680 are sent from the right, one in the low half of each byte, after the
    // fixed 07 0C.
    QTest::newRow("10,000,000") << 10000000 << "989680" << QByteArray("07 0C 00 08 06 09 08 09");
    QTest::newRow("1,234,567") << 1234567 << "12D687" << QByteArray("07 0C 07 08 06 0D 02 01");
    QTest::newRow("highest") << 16777215 << "FFFFFF" << QByteArray("07 0C 0F 0F 0F 0F 0F 0F");
    QTest::newRow("255") << 255 << "0000FF" << QByteArray("07 0C 0F 0F 00 00 00 00");
    QTest::newRow("zero") << 0 << "000000" << QByteArray("07 0C 00 00 00 00 00 00");
    QTest::newRow("1,500,000") << 1500000 << "16E360" << QByteArray("07 0C 00 06 03 0E 06 01");
    // 3E8 is padded to six digits, so a frame has the same length for small numbers; the padding
    // lands at its end.
    QTest::newRow("1000 is padded") << 1000 << "0003E8" << QByteArray("07 0C 08 0E 03 00 00 00");
    QTest::newRow("one") << 1 << "000001" << QByteArray("07 0C 01 00 00 00 00 00");
}

void FrequencyFrameTest::encodesTheFrame()
{
    QFETCH(int, frequencyHz);
    QFETCH(QString, hexDigits);
    QFETCH(QByteArray, frame);

    const std::optional<EncodedFrame> encoded = encodeFrame(frequencyHz);
    QVERIFY(encoded);
    QCOMPARE(QString::fromStdString(encoded->hexDigits), hexDigits);
    QCOMPARE(hexBytes(encoded->frame), frame);
}

void FrequencyFrameTest::refusesFrequenciesOutOfRange_data()
{
    QTest::addColumn<int>("frequencyHz");

    // One more than FFFFFF, the first value that six hex digits cannot hold.
    QTest::newRow("first refused") << 16777216;
    QTest::newRow("17 MHz") << 17000000;
    QTest::newRow("-1") << -1;
    QTest::newRow("-1 MHz") << -1000000;
    QTest::newRow("largest 32-bit") << 2147483647;
    QTest::newRow("smallest 32-bit") << -2147483647 - 1;
}

void FrequencyFrameTest::refusesFrequenciesOutOfRange()
{
    QFETCH(int, frequencyHz);
    QVERIFY(!encodeFrame(frequencyHz));
}

void FrequencyFrameTest::convertsHexDigitsToNibbles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");

    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("7") << QByteArray("7") << 7;
    QTest::newRow("9") << QByteArray("9") << 9;
    QTest::newRow("A") << QByteArray("A") << 10;
    QTest::newRow("C") << QByteArray("C") << 12;
    QTest::newRow("F") << QByteArray("F") << 15;
    // Lower case is not accepted, and the 0 it gives looks just like a real digit 0. encodeFrame's
    // digits are upper case, as its table shows.
    QTest::newRow("lower-case a") << QByteArray("a") << 0;
    QTest::newRow("G") << QByteArray("G") << 0;
    QTest::newRow("colon after 9") << QByteArray(":") << 0;
    QTest::newRow("at sign before A") << QByteArray("@") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    // Whole strings are compared, not single characters: AB falls between A and F and gives 10,
    // but F1 comes after F and gives 0.
    QTest::newRow("AB lies between A and F") << QByteArray("AB") << 10;
    QTest::newRow("F1 lies after F") << QByteArray("F1") << 0;
    QTest::newRow("90 lies after 9") << QByteArray("90") << 0;
    QTest::newRow("non-ASCII byte") << QByteArray("\xe3") << 0;
}

void FrequencyFrameTest::convertsHexDigitsToNibbles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);

    const std::string nibble = HexToNibble(std::string_view(text.constData(), text.size()));
    // One byte comes back for each input, the empty one included, so front() has something to
    // read.
    QCOMPARE(nibble.size(), 1u);
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(nibble.front())), code);
}

ORLEND_TEST_GUILESS_MAIN(FrequencyFrameTest)
#include "tst_frequencyframe.moc"

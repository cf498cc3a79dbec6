/*
 * Checks how texts for MHz, kHz and Hz become one total in hertz, how a total becomes an eight
 * byte frame, and which status text is shown for it. Each _data slot fills a table, and Qt Test
 * runs the slot of the same name once per row, so column names and types must agree between the
 * two. computeFrequency answers with a variant: a total, a field that is no number, or a total out
 * of range, and each outcome has its own slot. The limits differ by stage: a total may be anything
 * that fits 32 signed bits, while encodeCommand takes only 0 to 16777215.
 */
#include "FrequencyCommand.h"

#include <QTest>

namespace {

// Spaced upper-case hex makes a failed comparison readable, with each byte of the frame as two
// digits. The QByteArray constructor copies the bytes, so the text does not depend on the frame
// afterwards.
QByteArray hexBytes(const CommandFrame& frame)
{
    return QByteArray(reinterpret_cast<const char*>(frame.data()), frame.size())
        .toHex(' ')
        .toUpper();
}

} // namespace

class FrequencyCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void computesTheTotalOfTheFields_data();
    void computesTheTotalOfTheFields();
    void refusesFieldsThatAreNotNumbers_data();
    void refusesFieldsThatAreNotNumbers();
    void refusesTotalsBeyondThirtyTwoBits_data();
    void refusesTotalsBeyondThirtyTwoBits();
    void encodesTheCommand_data();
    void encodesTheCommand();
    void refusesFrequenciesOutOfRange_data();
    void refusesFrequenciesOutOfRange();
    void convertsHexDigitsToNibbles_data();
    void convertsHexDigitsToNibbles();
    void writesTheStatusText_data();
    void writesTheStatusText();
};

// Values are streamed in the order of the columns, and the fields are kept as text because the
// parsing is part of what is tested.
void FrequencyCommandTest::computesTheTotalOfTheFields_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("khz");
    QTest::addColumn<QString>("hz");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<int>("expected");

    QTest::newRow("10 MHz from the scroll bar") << "10"
                                                << "000"
                                                << "000"
                                                << "." << 10000000;
    // The fields are weighted and added: 1 * 1000000 + 234 * 1000 + 567 = 1234567.
    QTest::newRow("1 234 567") << "1"
                               << "234"
                               << "567"
                               << "." << 1234567;
    QTest::newRow("all zero") << "0"
                              << "000"
                              << "000"
                              << "." << 0;
    QTest::newRow("fraction of a MHz") << "1.5"
                                       << "000"
                                       << "000"
                                       << "." << 1500000;
    // Halves go to the even neighbour: 0.5, 1.5 and 2.5 give 0, 2 and 2. Rounding halves up would
    // give 1, 2 and 3, so the first and third of these rows tell the two apart.
    QTest::newRow("0.5 Hz rounds to even 0") << "0"
                                             << "000"
                                             << "0.5"
                                             << "." << 0;
    QTest::newRow("1.5 Hz rounds to even 2") << "0"
                                             << "000"
                                             << "1.5"
                                             << "." << 2;
    QTest::newRow("2.5 Hz rounds to even 2") << "0"
                                             << "000"
                                             << "2.5"
                                             << "." << 2;
    // The same rule below zero: -2.5 lies between -3 and -2, and -2 is the even one. Rounding away
    // from zero would give -3.
    QTest::newRow("-2.5 Hz rounds to even -2") << "0"
                                               << "000"
                                               << "-2.5"
                                               << "." << -2;
    QTest::newRow("2.6 Hz rounds up") << "0"
                                      << "000"
                                      << "2.6"
                                      << "." << 3;
    // A field is not limited to three digits; the excess simply adds to the total, here 1500 Hz
    // without any kHz.
    QTest::newRow("typed Hz beyond 999") << "0"
                                         << "000"
                                         << "1500"
                                         << "." << 1500;
    QTest::newRow("typed kHz beyond 999") << "0"
                                          << "5000"
                                          << "000"
                                          << "." << 5000000;
    // 17000000 is more than a frame can carry, yet the calculation must not refuse it. That is
    // left to encodeCommand, which has the same number among its refused rows.
    QTest::newRow("17 MHz still computes") << "17"
                                           << "000"
                                           << "000"
                                           << "." << 17000000;
    // A negative total is a valid result at this stage too, although encodeCommand refuses it
    // later.
    QTest::newRow("negative MHz") << "-1"
                                  << "000"
                                  << "000"
                                  << "." << -1000000;
    QTest::newRow("explicit plus sign") << "+1"
                                        << "000"
                                        << "000"
                                        << "." << 1000000;
    // Full-width digits count like ASCII ones in all three fields: 10 MHz, 0 kHz and 123 Hz.
    QTest::newRow("full-width digits") << "１０"
                                       << "０００"
                                       << "１２３"
                                       << "." << 10000123;
    QTest::newRow("full-width sign and point") << "－０．５"
                                               << "000"
                                               << "000"
                                               << "." << -500000;
    QTest::newRow("minus sign U+2212") << "\u22121"
                                       << "000"
                                       << "000"
                                       << "." << -1000000;
    // Blanks around a number are dropped, including the tab and the ideographic space U+3000. What
    // remains is 1, 2 and 3, so the total is 1000000 + 2000 + 3.
    QTest::newRow("surrounding blanks") << " 1 "
                                        << "\t2\u3000"
                                        << "\u30003"
                                        << "." << 1002003;
    // Digits may be missing on one side of the point, here and in the next row, but not on both: a
    // point alone is among the refused fields.
    QTest::newRow("leading point") << ".5"
                                   << "000"
                                   << "000"
                                   << "." << 500000;
    QTest::newRow("trailing point") << "5."
                                    << "000"
                                    << "000"
                                    << "." << 5000000;
    QTest::newRow("locale decimal comma") << "1,5"
                                          << "000"
                                          << "000"
                                          << "," << 1500000;
    // A plain point still works as the decimal point when the locale uses a comma, so 1.5 and 1,5
    // give the same total here.
    QTest::newRow("point with a comma locale") << "1.5"
                                               << "000"
                                               << "000"
                                               << "," << 1500000;
    QTest::newRow("full-width comma with a comma locale") << "1，5"
                                                          << "000"
                                                          << "000"
                                                          << "," << 1500000;
    QTest::newRow("largest signed 32-bit total") << "0"
                                                 << "000"
                                                 << "2147483647"
                                                 << "." << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int. The literal with a minus
    // sign in front would have a wider type than the int column.
    QTest::newRow("smallest signed 32-bit total") << "0"
                                                  << "000"
                                                  << "-2147483648"
                                                  << "." << -2147483647 - 1;
    // The value is 10 to the power of -401, smaller than the smallest double above zero. It has to
    // count as 0 and not as a field that is no number.
    QTest::newRow("tiny fraction underflows to 0") << "0." + QString(400, '0') + "1"
                                                   << "0"
                                                   << "0"
                                                   << "." << 0;
}

void FrequencyCommandTest::computesTheTotalOfTheFields()
{
    QFETCH(QString, mhz);
    QFETCH(QString, khz);
    QFETCH(QString, hz);
    QFETCH(QString, decimalPoint);
    QFETCH(int, expected);

    // toStdString gives UTF-8, so the full-width characters and U+2212 arrive as several bytes
    // each.
    const FrequencyResult result = computeFrequency(
        {mhz.toStdString(), khz.toStdString(), hz.toStdString()}, decimalPoint.toStdString());
    // QVERIFY leaves the slot when it fails, so std::get below is reached only with a total in the
    // variant and cannot throw.
    QVERIFY(std::holds_alternative<std::int32_t>(result));
    QCOMPARE(std::get<std::int32_t>(result), expected);
}

void FrequencyCommandTest::refusesFieldsThatAreNotNumbers_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("khz");
    QTest::addColumn<QString>("hz");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("empty");

    // The field travels as an int, which needs no meta type for FieldName; the test casts the
    // reported field the same way.
    const int mhz = static_cast<int>(FieldName::MHz);
    const int khz = static_cast<int>(FieldName::KHz);
    const int hz = static_cast<int>(FieldName::Hz);
    QTest::newRow("empty MHz") << ""
                               << "000"
                               << "000" << mhz << true;
    // A field of nothing but blanks, U+3000 included, counts as empty and not as malformed. The
    // flag keeps the two cases apart.
    QTest::newRow("blank kHz") << "0"
                               << " \u3000 "
                               << "000" << khz << true;
    QTest::newRow("letters in Hz") << "0"
                                   << "000"
                                   << "abc" << hz << false;
    QTest::newRow("two points") << "1.2.3"
                                << "000"
                                << "000" << mhz << false;
    QTest::newRow("sign alone") << "-"
                                << "000"
                                << "000" << mhz << false;
    QTest::newRow("point alone") << "."
                                 << "000"
                                 << "000" << mhz << false;
    QTest::newRow("two signs") << "--1"
                               << "000"
                               << "000" << mhz << false;
    QTest::newRow("sign after digits") << "1-"
                                       << "000"
                                       << "000" << mhz << false;
    // Exponents, inf, nan and hexadecimal are all forms that strtod accepts. These four rows keep
    // a general number parser from letting them through.
    QTest::newRow("exponent") << "1e3"
                              << "000"
                              << "000" << mhz << false;
    QTest::newRow("infinity") << "inf"
                              << "000"
                              << "000" << mhz << false;
    QTest::newRow("not a number") << "nan"
                                  << "000"
                                  << "000" << mhz << false;
    QTest::newRow("hexadecimal") << "0x10"
                                 << "000"
                                 << "000" << mhz << false;
    // Grouped digits are refused outright; 1,000 must become neither 1 nor 1000.
    QTest::newRow("group separator") << "0"
                                     << "1,000"
                                     << "000" << khz << false;
    QTest::newRow("inner space") << "1 0"
                                 << "000"
                                 << "000" << mhz << false;
    QTest::newRow("unit typed in") << "10MHz"
                                   << "000"
                                   << "000" << mhz << false;
    QTest::newRow("malformed UTF-8") << "1\xff"
                                     << "000"
                                     << "000" << mhz << false;
    // All three fields are bad, and only the leftmost is reported, so the fields have to be judged
    // in the order MHz, kHz, Hz.
    QTest::newRow("first bad field from the left") << "x"
                                                   << "y"
                                                   << "z" << mhz << false;
}

void FrequencyCommandTest::refusesFieldsThatAreNotNumbers()
{
    QFETCH(QString, mhz);
    QFETCH(QString, khz);
    QFETCH(QString, hz);
    QFETCH(int, field);
    QFETCH(bool, empty);

    const FrequencyResult result =
        computeFrequency({mhz.toStdString(), khz.toStdString(), hz.toStdString()}, ".");
    // get_if gives null for a total or a range error, and QVERIFY then ends the slot before the
    // pointer is used.
    const auto* failure = std::get_if<FieldNotANumber>(&result);
    QVERIFY(failure);
    QCOMPARE(static_cast<int>(failure->field), field);
    QCOMPARE(failure->empty, empty);
}

void FrequencyCommandTest::refusesTotalsBeyondThirtyTwoBits_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("hz");

    // 3000 MHz is 3000000000 Hz, above the largest signed 32-bit value of 2147483647.
    QTest::newRow("3000 MHz") << "3000"
                              << "0";
    QTest::newRow("-3000 MHz") << "-3000"
                               << "0";
    QTest::newRow("one past the largest") << "0"
                                          << "2147483648";
    // 2147483647.5 is a tie between an odd and an even number and goes to the even 2147483648, one
    // too many. The range therefore has to be checked after rounding.
    QTest::newRow("half past the largest rounds up past it") << "0"
                                                             << "2147483647.5";
    QTest::newRow("one below the smallest") << "0"
                                            << "-2147483649";
    // 400 nines are far beyond the largest double, about 1.8e308. The text is still a proper
    // number, so the answer is a range error and not a bad field.
    QTest::newRow("more digits than a double holds") << QString(400, '9') << "0";
    // As doubles the two fields would be plus and minus infinity, whose sum is NaN. Comparisons
    // with NaN are false, so a plain test for too small or too large would miss it.
    QTest::newRow("infinities that cancel") << QString(400, '9') << "-" + QString(400, '9');
}

void FrequencyCommandTest::refusesTotalsBeyondThirtyTwoBits()
{
    QFETCH(QString, mhz);
    QFETCH(QString, hz);

    const FrequencyResult result =
        computeFrequency({mhz.toStdString(), "0", hz.toStdString()}, ".");
    QVERIFY(std::holds_alternative<TotalOutOfRange>(result));
}

void FrequencyCommandTest::encodesTheCommand_data()
{
    QTest::addColumn<int>("frequencyHz");
    QTest::addColumn<QString>("hexDigits");
    QTest::addColumn<QByteArray>("frame");

    // 10000000 is 989680 in hex. After the header 07 0C the digits go out lowest first, one per
    // byte: 0, 8, 6, 9, 8, 9.
    QTest::newRow("10,000,000") << 10000000 << "989680" << QByteArray("07 0C 00 08 06 09 08 09");
    QTest::newRow("1,234,567") << 1234567 << "12D687" << QByteArray("07 0C 07 08 06 0D 02 01");
    // 16777215 is FFFFFF, the most that six hex digits can hold.
    QTest::newRow("highest") << 16777215 << "FFFFFF" << QByteArray("07 0C 0F 0F 0F 0F 0F 0F");
    QTest::newRow("255") << 255 << "0000FF" << QByteArray("07 0C 0F 0F 00 00 00 00");
    QTest::newRow("zero") << 0 << "000000" << QByteArray("07 0C 00 00 00 00 00 00");
    QTest::newRow("1,500,000") << 1500000 << "16E360" << QByteArray("07 0C 00 06 03 0E 06 01");
    // 1000 is only 3E8 in hex. Zeros in front make it 0003E8, and as the lowest digit goes first
    // they end up in the last three bytes.
    QTest::newRow("1000 is padded") << 1000 << "0003E8" << QByteArray("07 0C 08 0E 03 00 00 00");
    QTest::newRow("one") << 1 << "000001" << QByteArray("07 0C 01 00 00 00 00 00");
}

void FrequencyCommandTest::encodesTheCommand()
{
    QFETCH(int, frequencyHz);
    QFETCH(QString, hexDigits);
    QFETCH(QByteArray, frame);

    const std::optional<EncodedCommand> command = encodeCommand(frequencyHz);
    // An empty optional ends the slot here, before command is dereferenced.
    QVERIFY(command);
    QCOMPARE(QString::fromStdString(command->hexDigits), hexDigits);
    QCOMPARE(hexBytes(command->frame), frame);
}

void FrequencyCommandTest::refusesFrequenciesOutOfRange_data()
{
    QTest::addColumn<int>("frequencyHz");

    // 16777216 is 1000000 in hex and would need a seventh digit.
    QTest::newRow("first refused") << 16777216;
    QTest::newRow("17 MHz") << 17000000;
    QTest::newRow("-1") << -1;
    QTest::newRow("-1 MHz") << -1000000;
    QTest::newRow("largest 32-bit") << 2147483647;
    QTest::newRow("smallest 32-bit") << -2147483647 - 1;
}

void FrequencyCommandTest::refusesFrequenciesOutOfRange()
{
    QFETCH(int, frequencyHz);
    QVERIFY(!encodeCommand(frequencyHz));
}

void FrequencyCommandTest::convertsHexDigitsToNibbles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");

    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("7") << QByteArray("7") << 7;
    QTest::newRow("9") << QByteArray("9") << 9;
    QTest::newRow("A") << QByteArray("A") << 10;
    QTest::newRow("C") << QByteArray("C") << 12;
    QTest::newRow("F") << QByteArray("F") << 15;
    // Text that is no upper-case hex digit gives 0, the same as the digit 0, so a caller cannot
    // tell the two apart from the result.
    QTest::newRow("lower-case a") << QByteArray("a") << 0;
    QTest::newRow("G") << QByteArray("G") << 0;
    // The colon directly follows 9 in ASCII and the at sign directly precedes A, so these two rows
    // catch a range check that is off by one.
    QTest::newRow("colon after 9") << QByteArray(":") << 0;
    QTest::newRow("at sign before A") << QByteArray("@") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    // Longer texts go by string order: AB sorts between A and F and gives 10 like A, while F1
    // sorts after F and 90 after 9, so both give 0.
    QTest::newRow("AB lies between A and F") << QByteArray("AB") << 10;
    QTest::newRow("F1 lies after F") << QByteArray("F1") << 0;
    QTest::newRow("90 lies after 9") << QByteArray("90") << 0;
    QTest::newRow("non-ASCII byte") << QByteArray("\xe3") << 0;
}

void FrequencyCommandTest::convertsHexDigitsToNibbles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);

    const std::string nibble = HexToNibble(std::string_view(text.constData(), text.size()));
    // The result is exactly one byte long even for empty input, which makes front() valid below.
    QCOMPARE(nibble.size(), 1u);
    // Going through unsigned char keeps a byte above 7F from showing up as a negative number.
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(nibble.front())), code);
}

void FrequencyCommandTest::writesTheStatusText_data()
{
    QTest::addColumn<int>("frequencyHz");
    QTest::addColumn<QString>("groupSeparator");
    QTest::addColumn<QString>("expected");

    // Digits are grouped in threes from the right with the separator passed in, not one taken from
    // the system locale.
    QTest::newRow("10 MHz") << 10000000 << ","
                            << "10,000,000Hzを出力中";
    QTest::newRow("1,234,567") << 1234567 << ","
                               << "1,234,567Hzを出力中";
    QTest::newRow("highest") << 16777215 << ","
                             << "16,777,215Hzを出力中";
    QTest::newRow("255 has no separator") << 255 << ","
                                          << "255Hzを出力中";
    QTest::newRow("1000") << 1000 << ","
                          << "1,000Hzを出力中";
    QTest::newRow("999,999") << 999999 << ","
                             << "999,999Hzを出力中";
    // Zero leaves the number part empty, so the text starts with the unit. An ordinary number
    // formatter would print a 0 here.
    QTest::newRow("zero shows no digits") << 0 << ","
                                          << "Hzを出力中";
    QTest::newRow("German locale") << 1234567 << "."
                                   << "1.234.567Hzを出力中";
    // U+202F takes three bytes in UTF-8, so the separator has to be handled as a string and not as
    // a single char.
    QTest::newRow("French narrow space") << 1234567 << "\u202f"
                                         << "1\u202f234\u202f567Hzを出力中";
}

void FrequencyCommandTest::writesTheStatusText()
{
    QFETCH(int, frequencyHz);
    QFETCH(QString, groupSeparator);
    QFETCH(QString, expected);

    QCOMPARE(QString::fromStdString(statusText(frequencyHz, groupSeparator.toStdString())),
             expected);
}

// Runs with a QCoreApplication and so needs no display. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(FrequencyCommandTest)
#include "tst_frequencycommand.moc"

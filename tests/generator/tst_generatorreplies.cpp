/*
 * Tests the parsers that turn reply text from two generator families, FeelTech and Jds6600, into
 * numbers, and the splitter that cuts incoming bytes into reply lines. The table-driven tests give
 * a line to the readers and compare one result with the expected integer, in micro-hertz for
 * frequencies and microvolts for amplitudes and offsets. Refused text goes through the same
 * comparison as a reserved number, so good and bad lines share one table. The Jds6600 readers also
 * need the model's row, since register numbers and step sizes differ between models. The
 * ReplyLines tests use plain strings and keep state between feeds.
 */
#include "FeelTechReplies.h"
#include "JdsReplies.h"
#include "ModelTable.h"
#include "ReplyLines.h"
#include "TestSuite.h"

#include <QTest>

namespace {

// Stands for an empty optional, so that one qint64 column can hold either a value or a refusal. It
// cannot be confused with a reading in the tables: the lowest real one, from the offset word
// 2147483648, is -2'147'483'648'000, far above this minimum.
constexpr qint64 kGarbage = std::numeric_limits<qint64>::min();

// Looks the name up in the Jds6600 family only. The result is dereferenced at once, so a name used
// in a row must exist in the model table under that family.
const GeneratorModel& jdsModel(const char* name)
{
    return *findGeneratorModel(GeneratorFamily::Jds6600, name);
}

// Brings readers with different result types to one comparable type. An on/off result becomes 1 or
// 0 by the cast, and an empty optional becomes kGarbage, which keeps "off" or zero volts distinct
// from a refused line.
template <typename T> qint64 orGarbage(const std::optional<T>& value)
{
    return value ? static_cast<qint64>(*value) : kGarbage;
}

} // namespace

class GeneratorRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this function first and then calls feelTechReadings once for each row. The column
    // names here must match the QFETCH names there, and the reading must be one of the keys of its
    // map.
    void feelTechReadings_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("value"); // kGarbage: not such a reply

        const auto row = [](const char* name, const char* reading, const char* line, qint64 value) {
            QTest::newRow(name) << QString::fromLatin1(reading) << QByteArray(line) << value;
        };
        // The reply is in hertz with a decimal fraction and the result in micro-hertz: 1000 Hz
        // gives 1000 × 1'000'000 = 1'000'000'000. Padding, a missing fraction and a missing point
        // are accepted alike.
        row("RMF padded to 8 digits", "frequency", "00001000.000000", 1'000'000'000);
        row("RMF's ninth digit", "frequency", "100000000.000000", 100'000'000'000'000);
        row("RMF without padding", "frequency", "1000.5", 1'000'500'000);
        row("RMF without a point", "frequency", "1000", 1'000'000'000);
        // 0.0000025 Hz is 2.5 micro-hertz, halfway between two whole values, and the even one, 2,
        // is taken.
        row("RMF with more decimals, halves to even", "frequency", "0.0000025", 2);
        row("RMF with a point and nothing after", "frequency", "7.", 7'000'000);
        row("RMF the FY2300's fraction", "frequency", "00000454.004464", 454'004'464);
        // An empty line is what a FeelTech unit sends to acknowledge a command. Reading it as 0 Hz
        // would turn a stray acknowledgement into a believable frequency, so it has to be refused.
        row("RMF empty (an acknowledgement)", "frequency", "", kGarbage);
        row("RMF a sign", "frequency", "-1000.000000", kGarbage);
        row("RMF a blank", "frequency", " 1000.000000", kGarbage);
        row("RMF two points", "frequency", "1.0.0", kGarbage);
        row("RMF only a point", "frequency", ".", kGarbage);
        row("RMF a unit", "frequency", "1000Hz", kGarbage);
        // Thirteen digits before the point are refused although the value, about 1.23e18
        // micro-hertz, would still fit in a qint64. The limit is thus reached before the
        // multiplication can overflow.
        row("RMF too many digits", "frequency", "1234567890123.0", kGarbage);
        // Amplitude counts 0.1 mV, which is 100 microvolts: 25000 × 100 = 2'500'000. The count
        // must be a whole number below 2^32, so both 4294967296 and 2.5 are refused.
        row("RMA 2.5 V in 0.1 mV", "amplitude", "25000", 2'500'000);
        row("RMA zero", "amplitude", "0", 0);
        row("RMA beyond 32 bits", "amplitude", "4294967296", kGarbage);
        row("RMA with a point", "amplitude", "2.5", kGarbage);
        // The offset is a signed count of millivolts printed as an unsigned 32-bit word. Words
        // from 2^31 up stand for negative values: 4294965796 - 4294967296 = -1500 mV, or
        // -1'500'000 microvolts. The next rows pin both sides of the sign change, 2147483647 and
        // 2147483648.
        row("RMO -1.5 V as unsigned 32 bits", "offset", "4294965796", -1'500'000);
        row("RMO -1 mV", "offset", "4294967295", -1'000);
        row("RMO the lowest negative word", "offset", "2147483648", -2'147'483'648'000);
        row("RMO the highest positive word", "offset", "2147483647", 2'147'483'647'000);
        row("RMO +1.5 V", "offset", "1500", 1'500'000);
        row("RMO beyond 32 bits", "offset", "4294967296", kGarbage);
        row("RMN 0 is off", "output", "0", 0);
        row("RMN 1 is on (FY6900)", "output", "1", 1);
        // Any-number-but-zero replies occur for "on": one model says 1 and another 255. Both must
        // come out as 1, or a comparison with the requested state would fail on the second.
        row("RMN 255 is on (FY2300)", "output", "255", 1);
        row("RMN a word", "output", "on", kGarbage);
        row("RMW sine", "waveform", "0", 0);
        row("RMW padded", "waveform", "00", 0);
        row("RMW garbage", "waveform", "\xff", kGarbage);
    }

    void feelTechReadings()
    {
        QFETCH(QString, reading);
        QFETCH(QByteArray, line);
        QFETCH(qint64, value);
        const std::string_view text(line.constData(), static_cast<std::size_t>(line.size()));
        // The line is given to all five readers, whatever the row is about, so none of them may
        // throw or fail on another reading's text. Only the named result is compared. The string
        // view borrows from line, which lives until the end of the function.
        const std::map<QString, qint64> read = {
            {QStringLiteral("frequency"), orGarbage(feeltech::readFrequency(text))},
            {QStringLiteral("amplitude"), orGarbage(feeltech::readAmplitude(text))},
            {QStringLiteral("offset"), orGarbage(feeltech::readOffset(text))},
            {QStringLiteral("output"), orGarbage(feeltech::readOutput(text))},
            {QStringLiteral("waveform"), orGarbage(feeltech::readWaveform(text))},
        };
        QCOMPARE(read.at(reading), value);
    }

    // The line feed itself has been cut off by the time a line is judged, so an acknowledgement is
    // the empty string. A blank or a digit already makes it something else.
    void feelTechAcknowledgementIsTheLineFeedAlone()
    {
        QVERIFY(feeltech::isAcknowledgement(""));
        QVERIFY(!feeltech::isAcknowledgement("0"));
        QVERIFY(!feeltech::isAcknowledgement(" "));
    }

    void feelTechModelsAndTheirMaxima_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("model");     // empty: garbage
        QTest::addColumn<qint64>("maximumMHz"); // 0: none told

        const auto row = [](const char* line, const char* model, qint64 maximum) {
            QTest::newRow(line) << QByteArray(line) << QString::fromLatin1(model) << maximum;
        };
        // The maximum comes from a suffix of a dash, a number and a final M, so FY6900-60M gives
        // 60. Without a usable suffix the model is still read but no maximum is told, as with -M,
        // -0M and -60MHz below.
        row("FY6900-60M", "FY6900-60M", 60);
        row("FY6900-100M", "FY6900-100M", 100);
        row("FY6900H-100M", "FY6900H-100M", 100);
        row("FY6300-50M", "FY6300-50M", 50);
        row("FY8300S-20M", "FY8300S-20M", 20);
        // There is no suffix to read here, yet 50 MHz is expected, so this maximum has to come
        // from the model name itself.
        row("FY2350H", "FY2350H", 50);
        // Blanks around the name are dropped before it is returned. A control character inside it,
        // as in the last row, makes the whole line garbage instead.
        row(" FY6600-15M ", "FY6600-15M", 15);
        row("FY6800", "FY6800", 0);
        row("FY2300", "FY2300", 0);
        row("FY6900-M", "FY6900-M", 0);
        row("FY6900-0M", "FY6900-0M", 0);
        row("FY6900-60MHz", "FY6900-60MHz", 0);
        row("", "", 0);
        row("FY6900\x01", "", 0);
    }

    void feelTechModelsAndTheirMaxima()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, model);
        QFETCH(qint64, maximumMHz);
        const std::optional<std::string> read = feeltech::readModel(line.toStdString());
        // A refused line becomes the empty text that the rows use for garbage. The maximum is then
        // asked only of a model that was read. Megahertz become micro-hertz by a factor of 10^12.
        QCOMPARE(QString::fromStdString(read.value_or("")), model);
        if (read) {
            QCOMPARE(feeltech::maximumFromModel(*read).value_or(0), maximumMHz * 1'000'000'000'000);
        }
    }

    void jdsReadings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("value");

        const auto row = [](const char* name, const char* model, const char* reading,
                            const char* line, qint64 value) {
            QTest::newRow(name) << QString::fromLatin1(model) << QString::fromLatin1(reading)
                                << QByteArray(line) << value;
        };
        // The first field counts steps and the second picks their size. For the JDS6600,
        // multipliers 0, 1 and 2 all leave a step of 0.01 Hz, or 10'000 micro-hertz: 100000 ×
        // 10'000 = 1'000'000'000.
        row("JDS6600 1 kHz", "jds6600", "frequency", ":r23=100000,0.", 1'000'000'000);
        row("JDS6600 multiplier 1 only chooses the display", "jds6600", "frequency",
            ":r23=100000,1.", 1'000'000'000);
        row("JDS6600 multiplier 2 too", "jds6600", "frequency", ":r23=100000,2.", 1'000'000'000);
        row("JDS6600 multiplier 3 counts 10 µHz", "jds6600", "frequency", ":r23=100000,3.",
            1'000'000);
        // With multiplier 4 a step is 0.01 micro-hertz, so 250 steps are 2.5 micro-hertz, and the
        // tie goes to the even 2.
        row("JDS6600 multiplier 4 counts 0.01 µHz, halves to even", "jds6600", "frequency",
            ":r23=250,4.", 2);
        row("JDS6600 multiplier 5 is none", "jds6600", "frequency", ":r23=100000,5.", kGarbage);
        // Frequency sits at the model's register base plus 3: 23 for the JDS6600 and 13 for the
        // PSG9080. A well-formed reply from the wrong register must not pass as this model's
        // frequency.
        row("JDS6600 another register", "jds6600", "frequency", ":r13=100000,0.", kGarbage);
        row("JDS6600 one field", "jds6600", "frequency", ":r23=100000.", kGarbage);
        row("JDS6600 padded all the same", "jds6600", "frequency", ":r23=000100000,0.",
            1'000'000'000);
        row("PSG9080 10 kHz, zero-padded", "psg9080", "frequency", ":r13=000010000000,0.",
            10'000'000'000);
        // A PSG9080 step is 0.001 Hz, ten times finer than the JDS6600's: 25786 × 1000 =
        // 25'786'000 micro-hertz. Multiplier 3 makes it one micro-hertz, and multiplier 4 a
        // thousandth of that, so 25.786 rounds to 26.
        row("PSG9080 25.786 Hz", "psg9080", "frequency", ":r13=25786,0.", 25'786'000);
        row("PSG9080 25.786 mHz", "psg9080", "frequency", ":r13=25786,3.", 25'786);
        row("PSG9080 25.786 µHz", "psg9080", "frequency", ":r13=25786,4.", 26);
        // This model mixes the two others: its registers start at 10 like the PSG9080's, but its
        // step is 0.01 Hz like the JDS6600's. Neither property can be derived from the other.
        row("Koolertron 1 kHz ten lower", "koolertron80", "frequency", ":r13=100000,0.",
            1'000'000'000);
        row("JDS6600 amplitude", "jds6600", "amplitude", ":r25=2500.", 2'500'000);
        row("PSG9080 amplitude padded", "psg9080", "amplitude", ":r15=02500.", 2'500'000);
        // The offset register counts 10 mV steps with zero volts at 1000, which avoids a sign:
        // (850 - 1000) × 10 mV = -1.5 V. In the same way 2500 gives +15 V.
        row("JDS6600 offset -1.5 V", "jds6600", "offset", ":r27=850.", -1'500'000);
        row("PSG9080 offset +15 V", "psg9080", "offset", ":r17=2500.", 15'000'000);
        // One reply carries the state of both outputs, and the test compares the first. The 0,1
        // row shows that the second field does not leak into it.
        row("JDS6600 outputs 1,0", "jds6600", "output", ":r20=1,0.", 1);
        row("JDS6600 outputs 0,1", "jds6600", "output", ":r20=0,1.", 0);
        row("outputs of 2", "jds6600", "output", ":r20=2,0.", kGarbage);
        row("PSG9080 outputs", "psg9080", "output", ":r10=1,1.", 1);
        row("JDS6600 sine", "jds6600", "waveform", ":r21=0.", 0);
        row("PSG9080 sine, 3 digits", "psg9080", "waveform", ":r11=000.", 0);
        row("an acknowledgement", "jds6600", "waveform", ":ok", kGarbage);
        row("no end", "jds6600", "waveform", ":r21=0", kGarbage);
        row("an empty field", "jds6600", "output", ":r20=1,.", kGarbage);
        row("a decimal point", "jds6600", "amplitude", ":r25=2.5.", kGarbage);
        row("a sign", "jds6600", "amplitude", ":r25=-5.", kGarbage);
        row("one-digit register", "jds6600", "amplitude", ":r5=2500.", kGarbage);
        // Register 00 holds the maximum in whole megahertz: 60 × 10^12 micro-hertz. Its reader
        // takes no model row, as the number does not depend on the register base. Zero is refused,
        // since a maximum of 0 would put every positive frequency out of range.
        row("model 60 MHz", "jds6600", "maximum", ":r00=60.", 60'000'000'000'000);
        row("model 15 MHz", "jds6600", "maximum", ":r00=15.", 15'000'000'000'000);
        row("model zero", "jds6600", "maximum", ":r00=0.", kGarbage);
        row("model and serial at once", "jds6600", "maximum", ":r00=60,1.", kGarbage);
    }

    void jdsReadings()
    {
        QFETCH(QString, model);
        QFETCH(QString, reading);
        QFETCH(QByteArray, line);
        QFETCH(qint64, value);
        const GeneratorModel& row = jdsModel(model.toLatin1().constData());
        const std::string text = line.toStdString();
        // The outputs come back as a pair, which orGarbage cannot cast, so the first one is taken
        // out by hand in the map below.
        const auto outputs = jds::readOutputs(text, row);
        const std::map<QString, qint64> read = {
            {QStringLiteral("frequency"), orGarbage(jds::readFrequency(text, row))},
            {QStringLiteral("amplitude"), orGarbage(jds::readAmplitude(text, row))},
            {QStringLiteral("offset"), orGarbage(jds::readOffset(text, row))},
            {QStringLiteral("output"), outputs ? qint64{outputs->first} : kGarbage},
            {QStringLiteral("waveform"), orGarbage(jds::readWaveform(text, row))},
            {QStringLiteral("maximum"), orGarbage(jds::readMaximum(text))},
        };
        QCOMPARE(read.at(reading), value);
    }

    void jdsRegisterRepliesTellTheirPadding_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("padded");

        QTest::newRow("PSG9080 frequency") << QByteArray(":r13=000010000000,0.") << true;
        QTest::newRow("PSG9080 waveform") << QByteArray(":r11=000.") << true;
        // A lone 0 is the shortest way to write zero and says nothing about padding. This matters
        // because the padding of replies helps to tell models apart during identification.
        QTest::newRow("a single zero is no padding") << QByteArray(":r13=0,0.") << false;
        QTest::newRow("JDS6600 frequency") << QByteArray(":r23=100000,0.") << false;
    }

    void jdsRegisterRepliesTellTheirPadding()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, padded);
        const auto reply = jds::readRegister(line.toStdString());
        // QVERIFY leaves the test function when it fails, so the dereference on the next line is
        // reached only with a parsed reply.
        QVERIFY(reply);
        QCOMPARE(reply->zeroPadded, padded);
    }

    void jdsAcknowledgement()
    {
        QVERIFY(jds::isAcknowledgement(":ok"));
        QVERIFY(!jds::isAcknowledgement(":OK"));
        QVERIFY(!jds::isAcknowledgement(":ok."));
    }

    void replyLinesEndAtLineFeedsWhateverTheReads()
    {
        ReplyLines lines;
        QCOMPARE(lines.feed(":o").size(), std::size_t{0});
        QCOMPARE(lines.pending(), std::size_t{2});
        // This read completes the ":o" kept from before, brings an empty line and a full one, and
        // ends inside a fourth. The three finished lines come out in order without their CR and
        // LF, and ":r2" stays pending as 3 characters.
        const auto first = lines.feed("k\r\n\n00001000.000000\n:r2");
        QCOMPARE(first.size(), std::size_t{3});
        QCOMPARE(first[0].text, std::string(":ok"));
        QCOMPARE(first[1].text, std::string()); // FeelTech's acknowledgement
        QCOMPARE(first[2].text, std::string("00001000.000000"));
        QCOMPARE(lines.pending(), std::size_t{3});
        // Clearing must drop the pending ":r2". Otherwise the next feed would return ":r20=1,0.",
        // a valid-looking reply joined from two unrelated pieces.
        lines.clear();
        QCOMPARE(lines.feed("0=1,0.\r\n").front().text, std::string("0=1,0."));
    }

    void anOverlongLineIsBoundedAndTold()
    {
        ReplyLines lines;
        const std::string flood(10'000, 'x');
        QCOMPARE(lines.feed(flood).size(), std::size_t{0});
        // The 10'000 characters hold no line feed, so the buffer would grow with every read if it
        // were not capped at kLongestLine.
        QCOMPARE(lines.pending(), ReplyLines::kLongestLine);
        const auto found = lines.feed("\r\n:ok\r\n");
        QCOMPARE(found.size(), std::size_t{2});
        // The cut line is still delivered, marked overlong, so that its truncated text is not
        // taken for a whole reply. The mark belongs to that line alone: the ":ok" behind it
        // arrives normally.
        QVERIFY(found[0].overlong);
        QCOMPARE(found[0].text.size(), ReplyLines::kLongestLine);
        QVERIFY(!found[1].overlong);
        QCOMPARE(found[1].text, std::string(":ok"));
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorRepliesTest)
#include "tst_generatorreplies.moc"

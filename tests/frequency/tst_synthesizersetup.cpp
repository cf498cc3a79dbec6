// The dial through the synthesizer's setup to the wire and back, as a table.
#include "NumberReader.h"
#include "SynthesizerSetup.h"
#include "TestSuite.h"

#include <QTest>

#include <cmath>

// Makes the struct known to Qt's meta-type system, which the QTest columns and QFETCH below rely
// on to carry it.
Q_DECLARE_METATYPE(SynthesizerSetup)

class SynthesizerSetupTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the order of the arithmetic: the offset is added to the dial, the sum is
    // multiplied, and the product is divided by one plus the correction. A setup lists the
    // correction in thousandths of a ppm, then the offset in hertz, then the multiplier, so
    // {20000, 0, 1} is +20 ppm.
    void theDialBecomesTheWireFrequency_data()
    {
        QTest::addColumn<SynthesizerSetup>("setup");
        QTest::addColumn<qint64>("dial");
        QTest::addColumn<qint64>("wire");

        // The typed parameters let a row use braces and plain integer literals; streamed straight
        // into newRow, each value would have to have its column's exact type.
        const auto row = [](const char* name, SynthesizerSetup setup, qint64 dial, qint64 wire) {
            QTest::newRow(name) << setup << dial << wire;
        };
        row("the identity", {}, 7074000, 7074000);
        row("the identity at the top", {}, 16777215, 16777215);
        // 10000000 / 1.00002 is 9999800.004, which rounds to 9999800.
        row("+20 ppm: told less", {20000, 0, 1}, 10000000, 9999800);
        row("-20 ppm: told more", {-20000, 0, 1}, 10000000, 10000200);
        // At 16 MHz this correction is worth only 0.016 Hz, so rounding removes it.
        row("a thousandth of a ppm", {1, 0, 1}, 16000000, 16000000);
        row("+9 MHz IF above", {0, 9000000, 1}, 7074000, 16074000);
        row("-9 MHz IF below", {0, -9000000, 1}, 14074000, 5074000);
        // 3500000 - 9000000 is -5500000, and the wire carries the magnitude.
        row("a negative sum tunes backwards", {0, -9000000, 1}, 3500000, 5500000);
        row("x4 for a quadrature divider", {0, 0, 4}, 3500000, 14000000);
        // (7000000 - 455000) * 2 is 13090000, and dividing by 1.00001 gives 13089869.1. An offset
        // added after the multiplication would end elsewhere.
        row("all three", {10000, -455000, 2}, 7000000, 13089869);
        // A correction of +1,000,000 ppm (far past any crystal) halves the
        // dial exactly, which makes the halves.
        row("half rounds to even, down", {1000000000, 0, 1}, 5, 2);
        // 3.5 goes up to 4 while the 2.5 above goes down to 2. Both rows are needed: rounding
        // every half up would pass this one alone.
        row("half rounds to even, up", {1000000000, 0, 1}, 7, 4);
    }

    void theDialBecomesTheWireFrequency()
    {
        QFETCH(SynthesizerSetup, setup);
        QFETCH(qint64, dial);
        QFETCH(qint64, wire);
        QCOMPARE(wireFrequency(dial, setup), wire);
    }

    void dialToWireToDialStaysWithinTheRounding_data()
    {
        QTest::addColumn<SynthesizerSetup>("setup");
        QTest::newRow("identity") << SynthesizerSetup{};
        QTest::newRow("+37.5 ppm") << SynthesizerSetup{37500, 0, 1};
        QTest::newRow("-999.999 ppm, IF, x3") << SynthesizerSetup{-999999, 1000000, 3};
        QTest::newRow("x64") << SynthesizerSetup{12345, 0, 64};
    }

    void dialToWireToDialStaysWithinTheRounding()
    {
        QFETCH(SynthesizerSetup, setup);
        for (std::int64_t dial : {0, 1, 12345, 100000, 262143, 1000000, 4000000}) {
            const std::int64_t wire = wireFrequency(dial, setup);
            // With x64 a dial of 262143 still fits the wire, but 1000000 would need about 64 MHz.
            // Such pairs are skipped because they have no wire frequency to come back from.
            if (wire > 16777215) {
                continue;
            }
            // Half a wire hertz, seen at the dial.
            const double rounding = 0.5 * (1.0 + 1e-3) / setup.multiplier + 1e-6;
            // Rounding moves the wire by at most 0.5 Hz; the way back divides that by the
            // multiplier and scales it by a correction of at most 1000 ppm. For x3 the bound is
            // about 0.167 Hz, and the extra 1e-6 absorbs floating-point error.
            QVERIFY2(std::fabs(dialFrequency(wire, setup) - static_cast<double>(dial)) <= rounding,
                     qPrintable(QString::number(dial)));
        }
    }

    // The highest dial is the last one whose rounded wire value is still within 16777215. The
    // lowest is 0 unless a negative offset pushes the wire past its top before the dial gets down
    // there.
    void theDialRangeHasTheWiresEdgesInside_data()
    {
        QTest::addColumn<SynthesizerSetup>("setup");
        QTest::addColumn<qint64>("lowest");
        QTest::addColumn<qint64>("highest");
        QTest::newRow("identity") << SynthesizerSetup{} << qint64(0) << qint64(16777215);
        QTest::newRow("+9 MHz IF")
            << SynthesizerSetup{0, 9000000, 1} << qint64(0) << qint64(7777215);
        QTest::newRow("-9 MHz IF")
            << SynthesizerSetup{0, -9000000, 1} << qint64(0) << qint64(25777215);
        // 16777215 / 4 is 4194303.75, so the edge is rounded inwards; 4194304 would need 16777216.
        QTest::newRow("x4") << SynthesizerSetup{0, 0, 4} << qint64(0) << qint64(4194303);
        QTest::newRow("-20 ppm") << SynthesizerSetup{-20000, 0, 1} << qint64(0) << qint64(16776879);
        QTest::newRow("a 10.7 MHz IF below, the output above")
            << SynthesizerSetup{0, -10700000, 1} << qint64(0) << qint64(27477215);
        QTest::newRow("the largest offset, x1: only 0 Hz")
            << SynthesizerSetup{0, 16777215, 1} << qint64(0) << qint64(0);
        // The dial may stray from 16777215 by 16777215 / 64, that is 262143 whole hertz, to either
        // side. This is the row where the lower edge is not 0.
        QTest::newRow("the largest negative offset, x64")
            << SynthesizerSetup{0, -16777215, 64} << qint64(16515072) << qint64(17039358);
    }

    void theDialRangeHasTheWiresEdgesInside()
    {
        QFETCH(SynthesizerSetup, setup);
        QFETCH(qint64, lowest);
        QFETCH(qint64, highest);
        const std::optional<DialRange> range = dialRange(setup);
        QVERIFY(range);
        QCOMPARE(range->lowestHz, lowest);
        QCOMPARE(range->highestHz, highest);
        QVERIFY(wireFrequency(highest, setup) <= 16777215);
        // One hertz further must fail, or the range would be narrower than the wire allows.
        QVERIFY(wireFrequency(highest + 1, setup) > 16777215);
        QVERIFY(hasSettableDial(setup));
    }

    // Every dial such a setup could output lies below 0 Hz.
    void aSetupThatLeavesNoDialHasAnEmptyRange_data()
    {
        QTest::addColumn<SynthesizerSetup>("setup");
        QTest::newRow("the largest offset, x64") << SynthesizerSetup{0, 16777215, 64};
        QTest::newRow("the largest offset, -1000 ppm") << SynthesizerSetup{-1000000, 16777215, 1};
        // At dial 0 the wire would already need 8388608 * 2 = 16777216, one too many.
        QTest::newRow("an offset one past the x2 range") << SynthesizerSetup{0, 8388608, 2};
    }

    void aSetupThatLeavesNoDialHasAnEmptyRange()
    {
        QFETCH(SynthesizerSetup, setup);
        // Validity and a usable dial are separate questions: these setups pass isValid and still
        // have no range, so a caller has to ask both.
        QVERIFY(isValid(setup));
        QVERIFY(!dialRange(setup));
        QVERIFY(!hasSettableDial(setup));
    }

    void aMeasurementGivesTheCorrection_data()
    {
        QTest::addColumn<qint64>("wire");
        QTest::addColumn<qint64>("measured"); // millihertz
        QTest::addColumn<qint64>("ppm");      // thousandths; a huge value: refused

        // Stands for an empty result. The test turns nullopt into the same number, so one integer
        // column can hold corrections and refusals alike.
        const qint64 refused = qint64(1) << 62;
        QTest::newRow("20 ppm fast") << qint64(10000000) << qint64(10000200000) << qint64(20000);
        QTest::newRow("3.5 ppm slow") << qint64(10000000) << qint64(9999965000) << qint64(-3500);
        // 255 millihertz over 10 MHz is 25.5 thousandths of a ppm, and the tie goes to the even
        // 26.
        QTest::newRow("0.0255 ppm, half to even")
            << qint64(10000000) << qint64(10000000255) << qint64(26);
        QTest::newRow("exact") << qint64(7074000) << qint64(7074000000) << qint64(0);
        QTest::newRow("1000 ppm, the limit")
            << qint64(1000000) << qint64(1001000000) << qint64(1000000);
        // One millihertz over 1 MHz is a thousandth of a ppm, so this is the smallest step past
        // the limit of 1000 ppm.
        QTest::newRow("just over the limit") << qint64(1000000) << qint64(1001000001) << refused;
        QTest::newRow("a typing error") << qint64(10000000) << qint64(1000200000) << refused;
        QTest::newRow("far too many digits")
            << qint64(16777215) << qint64(ExactNumber::kFarOutOfRange) << refused;
        // With 0 Hz sent there is nothing to divide the deviation by, so no correction exists.
        QTest::newRow("nothing sent") << qint64(0) << qint64(100000) << refused;
        QTest::newRow("zero measured") << qint64(10000000) << qint64(0) << refused;
    }

    void aMeasurementGivesTheCorrection()
    {
        QFETCH(qint64, wire);
        QFETCH(qint64, measured);
        QFETCH(qint64, ppm);
        const std::optional<std::int64_t> found = ppmFromMeasurement(wire, measured);
        QCOMPARE(found.value_or(qint64(1) << 62), ppm);
    }

    void ppmIsReadAndWrittenToTheThousandth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("thousandths"); // a huge value: refused
        const qint64 refused = qint64(1) << 62;
        QTest::newRow("whole") << "20" << qint64(20000);
        QTest::newRow("signed fraction") << "-3.125" << qint64(-3125);
        QTest::newRow("plus") << "+0.5" << qint64(500);
        QTest::newRow("leading point") << ".25" << qint64(250);
        // Text is refused when a fourth decimal would be lost, not because it is there: 1.0010 in
        // the next row is read.
        QTest::newRow("four decimals") << "1.0005" << refused;
        QTest::newRow("four decimals, a thousandth") << "1.0010" << qint64(1001);
        QTest::newRow("blanks around") << " 2.5 " << qint64(2500);
        QTest::newRow("letters") << "12x" << refused;
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("a sign alone") << "-" << refused;
    }

    void ppmIsReadAndWrittenToTheThousandth()
    {
        QFETCH(QString, text);
        QFETCH(qint64, thousandths);
        QCOMPARE(readPpm(text.toStdString()).value_or(qint64(1) << 62), thousandths);
        // These two checks do not depend on the row. The written form carries a plus sign and pads
        // to three decimals, though reading requires neither.
        QCOMPARE(ppmText(-3125), std::string("-3.125"));
        QCOMPARE(ppmText(20000), std::string("+20.000"));
    }
};

ORLEND_TEST_GUILESS_MAIN(SynthesizerSetupTest)
#include "tst_synthesizersetup.moc"

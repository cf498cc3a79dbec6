/*
 * Checks the arithmetic behind tuning by steps: digitPlaceHz says how many hertz the digit at a
 * text position is worth, stepFrequency moves a dial by a number of such places within a
 * DialRange, and SweepPlan lays out the frequencies between a start and a stop. The range comes
 * from dialRange and depends on the SynthesizerSetup, so the same step can end at different
 * limits. The rows pass plain numbers and texts, and no test depends on another.
 */
#include "FrequencyStep.h"
#include "SweepPlan.h"
#include "TestSuite.h"

#include <QTest>

// Lets FieldName be a column type in the table below.
Q_DECLARE_METATYPE(FieldName)

class FrequencyStepTest : public QObject
{
    Q_OBJECT

private slots:
    void theDigitUnderThePointerOrCursorIsWorthItsPlace_data()
    {
        QTest::addColumn<FieldName>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("placeHz"); // -1: no step

        const auto row = [](const char* name, FieldName field, const char* text, int index,
                            qint64 placeHz) {
            QTest::newRow(name) << field << QString::fromUtf8(text) << index << placeHz;
        };
        // The index counts characters from the left, while the worth depends on the distance to
        // the units digit: index 0 of "000" is the hundreds. A digit that is zero has a worth too,
        // which lets a step raise it.
        row("Hz field, hundreds", FieldName::Hz, "000", 0, 100);
        row("Hz field, tens", FieldName::Hz, "000", 1, 10);
        row("Hz field, units", FieldName::Hz, "000", 2, 1);
        row("kHz field, hundreds of kHz", FieldName::KHz, "074", 0, 100'000);
        row("kHz field, units of kHz", FieldName::KHz, "074", 2, 1'000);
        row("MHz field, one digit", FieldName::MHz, "7", 0, 1'000'000);
        row("MHz field, tens of MHz", FieldName::MHz, "10", 0, 10'000'000);
        row("a typed fraction, before the point", FieldName::MHz, "7.074", 0, 1'000'000);
        // Index 1 is the point, so index 2 is the first decimal: a tenth of a MHz, or 100000 Hz.
        // The last digit, index 4, is a thousandth of a MHz.
        row("a typed fraction, after the point", FieldName::MHz, "7.074", 2, 100'000);
        row("a typed fraction, last digit", FieldName::MHz, "7.074", 4, 1'000);
        // A tenth of a hertz cannot be expressed as a whole number of hertz, so this digit offers
        // no step.
        row("below a hertz", FieldName::Hz, "1.5", 2, -1);
        row("the point itself", FieldName::MHz, "7.074", 1, -1);
        row("a sign", FieldName::KHz, "-5", 0, -1);
        row("a blank", FieldName::Hz, " 12", 0, -1);
        row("past the end", FieldName::Hz, "000", 3, -1);
        row("before the start", FieldName::Hz, "000", -1, -1);
        // The leading digit stands for 10^14 MHz, which is 10^20 Hz and more than a 64-bit integer
        // holds. The function has to notice that instead of overflowing.
        row("too far left for any frequency", FieldName::MHz, "100000000000000", 0, -1);
    }

    void theDigitUnderThePointerOrCursorIsWorthItsPlace()
    {
        QFETCH(FieldName, field);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(qint64, placeHz);
        const std::optional<std::int64_t> place =
            digitPlaceHz(field, text.toStdString(), index, '.');
        // A real place is a positive power of ten, so -1 can stand for "no step" without being
        // mistaken for one.
        QCOMPARE(place.value_or(-1), placeHz);
    }

    void stepsCarryBorrowAndStopAtTheEnds_data()
    {
        QTest::addColumn<qint64>("dialHz");
        QTest::addColumn<qint64>("placeHz");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qint64>("expectedHz");

        QTest::newRow("one up") << qint64{10'000'000} << qint64{100} << 1 << qint64{10'000'100};
        QTest::newRow("999 Hz + 1 Hz carries a kHz")
            << qint64{7'074'999} << qint64{1} << 1 << qint64{7'075'000};
        QTest::newRow("carries through every field")
            << qint64{9'999'999} << qint64{1} << 1 << qint64{10'000'000};
        // The dial is one number and not three fields, so a step below 000 Hz takes from the kHz
        // without any special handling.
        QTest::newRow("000 Hz - 1 Hz borrows a kHz")
            << qint64{7'075'000} << qint64{1} << -1 << qint64{7'074'999};
        QTest::newRow("several notches at once")
            << qint64{7'000'000} << qint64{1'000} << 5 << qint64{7'005'000};
        // 16777000 + 1000 would be 16778000. The step is cut short at 16777215 instead of being
        // dropped, so the very top can be reached with a coarse step.
        QTest::newRow("stops at the top")
            << qint64{16'777'000} << qint64{1'000} << 1 << qint64{16'777'215};
        // 300 - 1000 would be negative and ends at 0.
        QTest::newRow("stops at zero") << qint64{300} << qint64{1'000} << -1 << qint64{0};
        QTest::newRow("at the top stays")
            << qint64{16'777'215} << qint64{1} << 3 << qint64{16'777'215};
    }

    void stepsCarryBorrowAndStopAtTheEnds()
    {
        QFETCH(qint64, dialHz);
        QFETCH(qint64, placeHz);
        QFETCH(int, steps);
        QFETCH(qint64, expectedHz);
        // A default setup gives the range the rows assume, 0 to 16777215. dialRange returns
        // something that may be empty, so it can be dereferenced directly only for setups known to
        // leave a dial.
        QCOMPARE(stepFrequency(dialHz, placeHz, steps, *dialRange(SynthesizerSetup{})), expectedHz);
    }

    void stepsStopAtTheEndsOfTheDialTheSetupAllows()
    {
        SynthesizerSetup setup;
        setup.multiplier = 4; // the wire is four times the dial
        const DialRange range = *dialRange(setup);
        // Starting 2 Hz below the top, a step of 1000 has to end at the top of this setup's range.
        // With the multiplier that lies near 4.19 MHz, so a limit fixed at 16777215 would fail
        // here.
        QCOMPARE(stepFrequency(range.highestHz - 2, 1'000, 1, range), range.highestHz);
    }

    void aSweepRunsFromStartTowardsStopAndNeverPastIt_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("last");

        // Both ends count: 10000 Hz in steps of 1000 is ten steps but eleven frequencies.
        QTest::newRow("upwards, stop on the grid")
            << qint64{1'000'000} << qint64{1'010'000} << qint64{1'000} << qint64{11}
            << qint64{1'010'000};
        // The step stays positive; the direction follows from the order of start and stop.
        QTest::newRow("downwards") << qint64{1'010'000} << qint64{1'000'000} << qint64{1'000}
                                   << qint64{11} << qint64{1'000'000};
        // 0, 1000 and 2000 are visited. The next would be 3000, past the stop, and the stop itself
        // is not added as an extra point.
        QTest::newRow("stop between steps")
            << qint64{0} << qint64{2'500} << qint64{1'000} << qint64{3} << qint64{2'000};
        // The first step would already overshoot, which leaves the start as the one frequency, so
        // the count is 1 and not 0.
        QTest::newRow("a step longer than the sweep")
            << qint64{5} << qint64{7} << qint64{100} << qint64{1} << qint64{5};
        QTest::newRow("start is stop")
            << qint64{7} << qint64{7} << qint64{1} << qint64{1} << qint64{7};
    }

    void aSweepRunsFromStartTowardsStopAndNeverPastIt()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(qint64, step);
        QFETCH(qint64, count);
        QFETCH(qint64, last);
        const SweepPlan plan(start, stop, step);
        QCOMPARE(plan.count(), count);
        QCOMPARE(plan.frequencyAt(0), start);
        QCOMPARE(plan.lastHz(), last);
    }
};

ORLEND_TEST_APPLESS_MAIN(FrequencyStepTest)
#include "tst_frequencystep.moc"

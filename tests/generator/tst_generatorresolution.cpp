/*
 * Tests the arithmetic that fits requested values to what a generator model can hold, and the
 * limits they are checked against. Typed text is read as an exact number and rounded once to the
 * model's frequency step, while whole values in micro-units go through stepsOf or settableValue.
 * Ties go to the even step throughout. The expected numbers depend on the rows of the shared model
 * table, so the last test checks that table too.
 */
#include "ModelTable.h"
#include "NumberReader.h"
#include "Resolution.h"
#include "TestSuite.h"

#include <QTest>

class GeneratorResolutionTest : public QObject
{
    Q_OBJECT

private slots:
    void frequenciesRoundToTheModelsResolutionHalvesToEven_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("microhertz");

        const auto row = [](const char* name, const char* model, const char* text,
                            qint64 microhertz) {
            QTest::newRow(name) << QString::fromLatin1(model) << QString::fromUtf8(text)
                                << microhertz;
        };
        // The JDS6600 step is 0.01 Hz, or 10'000 micro-hertz. The text 1000.005 is 100000.5 steps
        // and goes to 100000, while 1000.015 is 100001.5 steps and goes to 100002.
        row("JDS6600 exact", "jds6600", "1000.01", 1'000'010'000);
        row("JDS6600 a half down to even", "jds6600", "1000.005", 1'000'000'000);
        row("JDS6600 a half up to even", "jds6600", "1000.015", 1'000'020'000);
        // The text must be rounded in one go. Rounding to whole micro-hertz first would give
        // 1'000'005'000, an exact half, which would then fall to 1'000'000'000 instead of rising
        // to 1'000'010'000.
        row("JDS6600 past a half by less than a micro-hertz", "jds6600", "1000.0050000001",
            1'000'010'000);
        row("JDS6600 below a half", "jds6600", "1000.0049999", 1'000'000'000);
        row("JDS6600 in kHz", "jds6600", "7.074005k", 7'074'000'000);
        // Here the step is 0.001 Hz: 25.7865 is 25786.5 steps and goes to 25786, while 25.7875 is
        // 25787.5 steps and goes to 25788.
        row("PSG9080 a half down to even", "psg9080", "25.7865", 25'786'000);
        row("PSG9080 a half up to even", "psg9080", "25.7875", 25'788'000);
        row("FeelTech to the micro-hertz", "fy6900", "1000.0000005", 1'000'000'000);
        row("FeelTech a half up to even", "fy6900", "1000.0000015", 1'000'000'002);
        row("FeelTech past the half", "fy6900", "1000.00000050001", 1'000'000'001);
        row("FeelTech in MHz", "fy6900", "7.074M", 7'074'000'000'000);
        // -0.015 Hz is -1.5 steps and goes to the even -2, or -20'000 micro-hertz. Rounding works
        // on the sign's own side, so a value and its negative give mirrored results.
        row("negative rounds alike", "jds6600", "-0.015", -20'000);
    }

    void frequenciesRoundToTheModelsResolutionHalvesToEven()
    {
        QFETCH(QString, model);
        QFETCH(QString, text);
        QFETCH(qint64, microhertz);
        const GeneratorModel* row = nullptr;
        // Searches by name alone, across both families, and keeps the last match. The pointer
        // stays null for an unknown name, which the check after the loop reports before it is
        // dereferenced.
        for (const GeneratorModel& candidate : generatorModels()) {
            row = candidate.name == model.toStdString() ? &candidate : row;
        }
        QVERIFY(row);
        const auto read = readNumber(text.toStdString(), generatornotation::kMicrohertz);
        // std::get throws if the text was not read as an ExactNumber, so a row here must hold text
        // that readNumber accepts.
        QCOMPARE(roundedFrequency(std::get<ExactNumber>(read), *row), microhertz);
    }

    void stepsOfWholeValuesHalvesToEven_data()
    {
        QTest::addColumn<qint64>("fine");
        QTest::addColumn<int>("power");
        QTest::addColumn<qint64>("steps");

        // The power is the decimal exponent of the step: 3 means a step of 1000, so 2'500 is 2.5
        // steps and becomes 2, and 3'500 is 3.5 steps and becomes 4. Power 0 leaves the value
        // unchanged.
        QTest::newRow("exact") << qint64{2'500'000} << 3 << qint64{2'500};
        QTest::newRow("half to even, down") << qint64{2'500} << 3 << qint64{2};
        QTest::newRow("half to even, up") << qint64{3'500} << 3 << qint64{4};
        QTest::newRow("negative half") << qint64{-2'500} << 3 << qint64{-2};
        QTest::newRow("step of one") << qint64{7} << 0 << qint64{7};
    }

    void stepsOfWholeValuesHalvesToEven()
    {
        QFETCH(qint64, fine);
        QFETCH(int, power);
        QFETCH(qint64, steps);
        QCOMPARE(stepsOf(fine, power), steps);
    }

    // What the driver sends and reports as sent: each setting at its model's
    // step, halves to even.
    void aSettingsValueIsSentAtItsModelsStep_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("sent");
        const auto row = [](const char* name, const char* model, GeneratorSetting setting,
                            qint64 value, qint64 sent) {
            // The setting travels as an int because the column is one, and the test casts it back
            // to the enum.
            QTest::newRow(name) << QString(model) << int(setting) << value << sent;
        };
        using enum GeneratorSetting;
        row("PSG9080 frequency, a half down to even", "psg9080", Frequency, 25'786'500, 25'786'000);
        row("JDS6600 frequency to its 0.01 Hz", "jds6600", Frequency, 1'000'004'000, 1'000'000'000);
        row("FeelTech frequency as asked", "fy6900", Frequency, 1'234'567'891, 1'234'567'891);
        // 2'500'050 microvolts are 25000.5 steps of 100, so the even 25000 is sent, which is
        // 2'500'000.
        row("FeelTech amplitude in 0.1 mV, a half to even", "fy6900", Amplitude, 2'500'050,
            2'500'000);
        // In 10 mV steps this is -150.5, and the even neighbour is -150, nearer to zero. The
        // FeelTech row below is no tie: -1500.6 steps of 1 mV go to -1501.
        row("JDS offset in 10 mV, a negative half to even", "jds6600", Offset, -1'505'000,
            -1'500'000);
        row("FeelTech offset in 1 mV", "fy6900", Offset, -1'500'600, -1'501'000);
        // Output is a state and not a quantity, so a nonzero value is normalised to 1.
        row("an output of 255 is on", "fy2300", Output, 255, 1);
        row("an output of 0 is off", "jds6600", Output, 0, 0);
        row("the waveform as it is", "jds6600", Waveform, 0, 0);
    }

    void aSettingsValueIsSentAtItsModelsStep()
    {
        QFETCH(QString, model);
        QFETCH(int, setting);
        QFETCH(qint64, value);
        QFETCH(qint64, sent);
        // The family is derived from the name's first letters. A new FeelTech row must therefore
        // start with "fy", or it would be looked up among the Jds6600 models.
        const GeneratorFamily family =
            model.startsWith("fy") ? GeneratorFamily::FeelTech : GeneratorFamily::Jds6600;
        const GeneratorModel* row = findGeneratorModel(family, model.toStdString());
        QVERIFY(row);
        QCOMPARE(settableValue(*row, GeneratorSetting(setting), value), sent);
    }

    void rangesAgainstTheUnitsMaximumAndTheModelsLimits()
    {
        constexpr std::int64_t kMegahertz = 1'000'000'000'000;
        // The maximum itself is allowed and one micro-hertz more is not. Zero is also allowed,
        // while a negative frequency is below the minimum.
        QCOMPARE(checkFrequency(60 * kMegahertz, 60 * kMegahertz), RangeCheck::Within);
        QCOMPARE(checkFrequency(60 * kMegahertz + 1, 60 * kMegahertz), RangeCheck::AboveMaximum);
        QCOMPARE(checkFrequency(0, 60 * kMegahertz), RangeCheck::Within);
        QCOMPARE(checkFrequency(-1, 60 * kMegahertz), RangeCheck::BelowMinimum);

        const GeneratorModel& fy6900 = *findGeneratorModel(GeneratorFamily::FeelTech, "fy6900");
        const GeneratorModel& fy6600 = *findGeneratorModel(GeneratorFamily::FeelTech, "fy6600");
        const GeneratorModel& psg = *findGeneratorModel(GeneratorFamily::Jds6600, "psg9080");
        QCOMPARE(checkAmplitude(20'000'000, fy6900), RangeCheck::Within);
        QCOMPARE(checkAmplitude(20'000'001, fy6900), RangeCheck::AboveMaximum);
        QCOMPARE(checkAmplitude(-1, fy6900), RangeCheck::BelowMinimum);
        // This model has no known amplitude limit, so even 50 V passes. An unknown limit must not
        // act as a limit of zero, which would block every amplitude.
        QCOMPARE(checkAmplitude(50'000'000, fy6600), RangeCheck::Within); // not known
        QCOMPARE(checkOffset(-12'000'000, fy6900), RangeCheck::Within);
        QCOMPARE(checkOffset(-12'000'001, fy6900), RangeCheck::BelowMinimum);
        QCOMPARE(checkOffset(15'000'000, psg), RangeCheck::Within);
        QCOMPARE(checkOffset(15'010'000, psg), RangeCheck::AboveMaximum);
        // The range is not symmetric: +15 V is within it but -10 V is not. With zero volts at 1000
        // and steps of 10 mV, -10 V would be the register value 0.
        QCOMPARE(checkOffset(-10'000'000, psg), RangeCheck::BelowMinimum);
    }

    void everyRowIsWhole()
    {
        for (const GeneratorModel& model : generatorModels()) {
            QVERIFY2(model.maximumMicrohertz > 0, model.name.data());
            // Compares addresses, so the lookup has to return this very row. Two rows with the
            // same family and name would fail here, because the lookup can return only one of
            // them.
            QCOMPARE(findGeneratorModel(model.family, model.name), &model);
            // An empty prefix begins every string, so a FeelTech row without one could not be told
            // from the others by the model name. The next check allows only the two register
            // bases, 20 and 10.
            QVERIFY(model.family != GeneratorFamily::FeelTech || !model.modelPrefix.empty());
            QVERIFY(model.family != GeneratorFamily::Jds6600 || model.registerBase == 20 ||
                    model.registerBase == 10);
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorResolutionTest)
#include "tst_generatorresolution.moc"

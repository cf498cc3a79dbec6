// What the user is told of a generator's line, in Japanese as written and
// in English through the translation the program ships.
#include "GeneratorLineText.h"
#include "Language.h"
#include "ModelTable.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QTest>

// Checks two kinds of text about a generator's line in both languages: why the line failed, and
// which model was found on it. Each has a table whose rows hold the input and the full English
// text, and the two declarations here let those inputs be columns. A row is first told in
// Japanese, checked only for its device or its opening, then told again in English and compared
// whole. The language is shared by the whole program, so each row depends on Japanese being put
// back after the one before.
Q_DECLARE_METATYPE(GeneratorFate)
Q_DECLARE_METATYPE(IdentifiedGenerator)

class GeneratorLineTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row, which gives the next one its Japanese start even
    // when a check failed halfway.
    void cleanup() { useLanguage(Language::Japanese, {}); }

    void aLineFailureNamesTheFamilyAndTheDevice_data()
    {
        QTest::addColumn<GeneratorFate>("fate");
        QTest::addColumn<QString>("english");
        // The builders below leave the device out; it is set on this copy, so a row cannot forget
        // it and every expected text can name the same port.
        const auto row = [](const char* name, GeneratorFate fate, const char* english) {
            fate.device = "/dev/ttyUSB0";
            QTest::newRow(name) << fate << QString(english);
        };
        // The model is given only where the unit told one, as with "FY3200S"; elsewhere it stays
        // empty and the expected text quotes none.
        const auto unidentified = [](GeneratorFamily family, IdentificationFailure failure,
                                     std::string model = {}) {
            GeneratorFate fate{GeneratorFate::Kind::NotIdentified, GeneratorSetting::Frequency};
            fate.unidentified = NotIdentified{family, failure, std::move(model)};
            return fate;
        };
        // Only the fault differs between the rows built here: garbage leaves it open whether the
        // setting was applied, a contradiction says that it was not.
        const auto lineError = [](LineFault fault) {
            GeneratorFate fate{GeneratorFate::Kind::LineError, GeneratorSetting::Amplitude};
            fate.fault = fault;
            return fate;
        };
        using enum IdentificationFailure;
        row("no FeelTech answer", unidentified(GeneratorFamily::FeelTech, NoAnswer),
            "No FeelTech answer on /dev/ttyUSB0.\nCheck the generator's power and cable, and "
            "the kind of generator chosen.");
        row("no JDS6600 answer", unidentified(GeneratorFamily::Jds6600, NoAnswer),
            "No JDS6600 answer on /dev/ttyUSB0.\nCheck the generator's power and cable, and "
            "the kind of generator chosen.");
        row("a model not known", unidentified(GeneratorFamily::FeelTech, UnknownModel, "FY3200S"),
            "The FeelTech on /dev/ttyUSB0 answered with a model not known here, \"FY3200S\".\n"
            "Choose the model by its name (e.g. feeltech:fy6900).");
        row("no frequency format", unidentified(GeneratorFamily::FeelTech, NoFrequencyFormat),
            "The FeelTech on /dev/ttyUSB0 read back the frequency written in neither format.");
        // Built without a helper, as this kind needs neither a fault nor an identification failure
        // to be told.
        row("stalled", GeneratorFate{GeneratorFate::Kind::Stalled, GeneratorSetting::Frequency},
            "The generator on /dev/ttyUSB0 did not answer in time.\nWhether the setting was "
            "applied is not known. Check the cable and the generator's power.");
        row("garbage", lineError(LineFault::Garbage),
            "The generator on /dev/ttyUSB0 answered with something that cannot be read.\n"
            "Whether the setting was applied is not known.");
        row("contradiction", lineError(LineFault::Contradiction),
            "The generator on /dev/ttyUSB0 read back another value than the one set.\nThe "
            "setting was not applied.");
    }

    void aLineFailureNamesTheFamilyAndTheDevice()
    {
        QFETCH(GeneratorFate, fate);
        QFETCH(QString, english);
        const std::optional<std::string> japanese = GeneratorLineText::lineFailure(fate);
        QVERIFY(japanese);
        QVERIFY(QString::fromStdString(*japanese).contains("/dev/ttyUSB0"));
        // Checked for success, since a translation that did not load would otherwise show up only
        // as a puzzling difference of texts below.
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        QCOMPARE(QString::fromStdString(GeneratorLineText::lineFailure(fate).value()), english);
    }

    void theModelFoundSaysWhatItIsAndAGuessHowToChooseTheOther_data()
    {
        QTest::addColumn<IdentifiedGenerator>("unit");
        QTest::addColumn<QString>("english");
        // The name the unit told and the model's key are separate: "fy6900" finds the model in the
        // table, while "FY6900-60M" is what the text must show.
        const auto row = [](const char* name, const char* model, ModelChoice choice,
                            std::string told, std::int64_t megahertz, bool maximumTold,
                            const char* english) {
            // The family follows from the key's first letters: "fy6900" is looked up among the
            // FeelTech models, while "jds6600", "psg9080" and "koolertron80" are looked up under
            // Jds6600.
            const GeneratorFamily family = QByteArray(model).startsWith("fy")
                                               ? GeneratorFamily::FeelTech
                                               : GeneratorFamily::Jds6600;
            IdentifiedGenerator unit;
            unit.model = findGeneratorModel(family, model);
            unit.choice = choice;
            unit.modelName = std::move(told);
            // A megahertz is 10^12 microhertz, so 60 becomes 60,000,000,000,000. That is past 32
            // bits, which is why the parameter is a 64-bit integer before it is multiplied.
            unit.maximumMicrohertz = megahertz * 1'000'000'000'000;
            unit.maximumToldByUnit = maximumTold;
            QTest::newRow(name) << unit << QString(english);
        };
        row("FeelTech as it told", "fy6900", ModelChoice::ToldByUnit, "FY6900-60M", 60, true,
            "The generator on /dev/ttyUSB0: FY6900-60M, up to 60 MHz.");
        // With no name told, the text falls back on the model's own, JDS6600. The maximum is then
        // the model's and not the unit's, and the text has to say so.
        row("named, its maximum not told", "jds6600", ModelChoice::NamedByUser, {}, 60, false,
            "The generator on /dev/ttyUSB0: JDS6600, up to 60 MHz as the model goes (the unit "
            "did not tell).");
        // Padding is only a hint at the model, so the text gives the reason for the guess and the
        // exact name that chooses the other one. The next row is its mirror image.
        row("padded: a PSG9080", "psg9080", ModelChoice::ZeroPaddedReplies, {}, 80, true,
            "The generator on /dev/ttyUSB0: PSG9080, up to 80 MHz.\nTaken for a PSG9080, as its "
            "replies are padded with zeros. If it is an 80 MHz Koolertron, choose "
            "jds6600:koolertron80.");
        row("unpadded: the Koolertron", "koolertron80", ModelChoice::UnpaddedReplies, {}, 80, true,
            "The generator on /dev/ttyUSB0: Koolertron 80 MHz, up to 80 MHz.\nTaken for an 80 MHz "
            "Koolertron, as its replies are not padded with zeros. If it is a PSG9080, choose "
            "jds6600:psg9080.");
    }

    void theModelFoundSaysWhatItIsAndAGuessHowToChooseTheOther()
    {
        QFETCH(IdentifiedGenerator, unit);
        QFETCH(QString, english);
        const QString japanese =
            QString::fromStdString(GeneratorLineText::modelFound(unit, "/dev/ttyUSB0"));
        // Only the opening is compared, as it is the same for every row; what differs by model and
        // choice is compared in the English.
        QVERIFY(japanese.startsWith("/dev/ttyUSB0 の発振器は "));
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        QCOMPARE(QString::fromStdString(GeneratorLineText::modelFound(unit, "/dev/ttyUSB0")),
                 english);
    }

    void whatTheUnitHoldsOrTheLineTellsItselfIsNoLineFailure()
    {
        // The fates are built from kind and setting alone, without a device, so the missing text
        // must follow from the kind.
        for (const auto kind : {GeneratorFate::Kind::Holds, GeneratorFate::Kind::Lost,
                                GeneratorFate::Kind::Refused}) {
            QCOMPARE(GeneratorLineText::lineFailure({kind, GeneratorSetting::Frequency}),
                     std::nullopt);
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorLineTextTest)
#include "tst_generatorlinetext.moc"

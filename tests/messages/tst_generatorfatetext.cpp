// What the user is told of a generator's line, in Japanese as written and
// in English through the translation the program ships.
#include "GeneratorFateText.h"
#include "Language.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QTest>

// Checks the texts told for a failed generator line, each in both languages from one table of
// fates. A row carries a GeneratorFate and its full English text; the declaration here lets the
// fate be a column of that table. The test function first asks for the Japanese, then loads the
// English translation and asks again for the same fate, so the language has to be Japanese when a
// row starts. The last test covers the kinds of fate that have no text here.
Q_DECLARE_METATYPE(GeneratorFate)

class GeneratorFateTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row as well as after each test; without it the English loaded by one row
    // would still be in force when the next asks for Japanese.
    void cleanup() { useLanguage(Language::Japanese, {}); }

    void aLineFailureNamesTheFamilyAndTheDevice_data()
    {
        QTest::addColumn<GeneratorFate>("fate");
        QTest::addColumn<QString>("english");
        // Takes the fate by value so that the device can be filled in here, once for the whole
        // table; the expected texts rely on this name.
        const auto row = [](const char* name, GeneratorFate fate, const char* english) {
            fate.device = "/dev/ttyUSB0";
            QTest::newRow(name) << fate << QString(english);
        };
        const auto unidentified = [](GeneratorFamily family, IdentificationFailure failure,
                                     std::string model = {}) {
            GeneratorFate fate{GeneratorFate::Kind::NotIdentified, GeneratorSetting::Frequency};
            fate.unidentified = NotIdentified{family, failure, std::move(model)};
            return fate;
        };
        // The setting is the amplitude here and the frequency in the other rows, yet the expected
        // texts name neither.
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
        const std::optional<std::string> japanese = GeneratorFateText::lineFailure(fate);
        // Leaves the test when there is no text, so the dereference below never meets an empty
        // optional.
        QVERIFY(japanese);
        QVERIFY(QString::fromStdString(*japanese).contains("/dev/ttyUSB0"));
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        // Asked anew rather than kept from above: the text follows the language in force at the
        // time of the call.
        QCOMPARE(QString::fromStdString(GeneratorFateText::lineFailure(fate).value()), english);
    }

    void whatTheUnitHoldsOrTheLineTellsItselfIsNoLineFailure()
    {
        // These kinds must give no text at all, not an empty one, so a caller can tell them apart
        // by the optional alone.
        for (const auto kind : {GeneratorFate::Kind::Holds, GeneratorFate::Kind::Lost,
                                GeneratorFate::Kind::Refused}) {
            QCOMPARE(GeneratorFateText::lineFailure({kind, GeneratorSetting::Frequency}),
                     std::nullopt);
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorFateTextTest)
#include "tst_generatorfatetext.moc"

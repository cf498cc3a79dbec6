/*
 * Runs the driver's identification and set-then-read logic against simulated generators, without a
 * serial port. StandInLine carries each command to a StandInUnit and returns the first reply line,
 * or nothing as a timeout. The identify helper drives an Identification step by step until it
 * stops asking for commands, and watches that writes come only when allowed. The tests then
 * compare the conclusion, or go on to set a value, read it back and have judgeSet decide. Each
 * exchange may change the simulated unit, so every model gets a fresh line.
 */
#include "Identification.h"
#include "IdentificationScript.h"
#include "ReplyLines.h"
#include "Resolution.h"
#include "SetTruth.h"
#include "StandInModels.h"
#include "StandInUnit.h"
#include "TestSuite.h"
#include "UnitCommands.h"

#include <QTest>

namespace {

// A stand-in as the line sees it: command bytes in, the reply line out, or
// nothing when it gives none (a timeout).
class StandInLine
{
public:
    explicit StandInLine(const StandInModel& model) : m_unit(model) {}

    // Sends one command and returns at most one line. Further complete lines in the same reply are
    // dropped, while an unfinished one stays in m_lines and would be joined to the next reply.
    std::optional<std::string> exchange(const GeneratorCommand& command)
    {
        std::string_view line(command.bytes);
        // The unit takes a command without its line ending, which is either CR LF or a single LF.
        // One character is removed even when it is not a line feed, so the bytes must never be
        // empty.
        line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
        const std::vector<ReplyLines::Line> replies = m_lines.feed(m_unit.take(line).reply);
        if (replies.empty()) {
            return std::nullopt;
        }
        return replies.front().text;
    }

private:
    StandInUnit m_unit;
    ReplyLines m_lines;
};

const StandInModel& standIn(const QString& name)
{
    for (const StandInModel& model : standInModels()) {
        if (QLatin1String(model.name.data(), static_cast<qsizetype>(model.name.size())) == name) {
            return model;
        }
    }
    // qFatal ends the program, so no return is needed after it. A misspelt name in a data row
    // stops the run at once.
    qFatal("no stand-in %s", qPrintable(name));
}

} // namespace

class GeneratorStandInsTest : public QObject
{
    Q_OBJECT

private:
    // Identification against the stand-in to its end; every write it asks
    // for checked as it goes.
    IdentificationStep identify(StandInLine& line, const GeneratorChoice& choice,
                                std::optional<std::int64_t> wanted)
    {
        Identification identification(choice, wanted);
        // Tracks whether the model may be taken as known, which misplacedWrite needs to judge a
        // write. It is true from the start when the caller names a model, and otherwise turns true
        // once the model query has been sent.
        bool modelKnown = choice.named != nullptr;
        // The bound keeps an identification that never concludes from hanging the test. After 20
        // exchanges the step is still a SendCommand, so the caller's comparison fails instead.
        for (int exchanges = 0; exchanges < 20; ++exchanges) {
            // The pointer refers to the identification's current step, so it is fetched anew in
            // each round and not used after replied or timedOut, which may replace that step.
            const auto* sending = std::get_if<SendCommand>(&identification.step());
            if (!sending) {
                break;
            }
            const QString misplaced = misplacedWrite(sending->command, modelKnown);
            if (!misplaced.isEmpty()) {
                qWarning("%s", qPrintable(misplaced));
                return NotIdentified{choice.family, IdentificationFailure::NoAnswer, "misplaced"};
            }
            // This comes after the check on purpose: the model query itself is still judged as
            // sent with the model unknown, and only the commands after it benefit.
            modelKnown = modelKnown || sending->command.bytes == "UMO\n";
            const std::optional<std::string> reply = line.exchange(sending->command);
            if (reply) {
                identification.replied(*reply);
            } else {
                identification.timedOut();
            }
        }
        return identification.step();
    }

private slots:
    void everyStandInIsIdentifiedAsItsModel_data()
    {
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<qint64>("wanted"); // -1: none
        QTest::addColumn<QString>("conclusion");

        const auto row = [](const char* standIn, qint64 wanted, const char* conclusion) {
            QTest::newRow(standIn)
                << QString::fromLatin1(standIn) << wanted << QString::fromLatin1(conclusion);
        };
        // The conclusion is the text made by summary, so a row pins the model, the maximum and how
        // each was found. A wanted frequency is in micro-hertz: 99'000'000'000'000 is 99 MHz, and
        // -1 means that none is passed.
        row("fy6900", -1, "fy6900 B 60 MHz told, by unit");
        row("fy6900-100m", 99'000'000'000'000, "fy6900-100m C 100 MHz told, by unit");
        row("fy6900-old-firmware", 7'074'000'000'000, "fy6900 A 60 MHz told, by unit");
        row("fy6800", -1, "fy6800 A 60 MHz told, by unit");
        row("fy6600", -1, "fy6600 A 60 MHz told, by unit");
        row("fy2300", 454'070'000, "fy2300 A 50 MHz told, by unit");
        row("fy6300", -1, "fy6300 B 50 MHz told, by unit");
        row("fy8300", -1, "fy8300 B 20 MHz told, by unit");
        row("jds6600", -1, "jds6600 - 60 MHz told, by unit, outputs 0,0");
        // This model and the PSG9080 share the register base 10 and report the same 80 MHz, so
        // neither can decide between them. The difference is whether the register replies are
        // padded with zeros.
        row("koolertron80", -1, "koolertron80 - 80 MHz told, by no padding, outputs 0,0");
        row("psg9080", -1, "psg9080 - 80 MHz told, by zero padding, outputs 0,0");
    }

    void everyStandInIsIdentifiedAsItsModel()
    {
        QFETCH(QString, standIn);
        QFETCH(qint64, wanted);
        QFETCH(QString, conclusion);
        // The leading colons are needed because QFETCH has declared a local QString called
        // standIn, which hides the function.
        const StandInModel& model = ::standIn(standIn);
        StandInLine line(model);
        // Only the family is given, so the named model stays null and the identification has to
        // find the model itself.
        const IdentificationStep step = identify(
            line, {model.model->family}, wanted >= 0 ? std::optional(wanted) : std::nullopt);
        QCOMPARE(summary(step), conclusion);
    }

    void eachModelNamedOutrightIsCheckedNotWritten()
    {
        for (const StandInModel& model : standInModels()) {
            StandInLine line(model);
            // Passing the model makes identify treat it as known from the first command. The
            // result must be the same table row, compared by address, and must record that the
            // choice came from the user.
            const IdentificationStep step =
                identify(line, {model.model->family, model.model}, std::nullopt);
            const auto* found = std::get_if<IdentifiedGenerator>(&step);
            QVERIFY2(found, model.name.data());
            QCOMPARE(found->model, model.model);
            QCOMPARE(found->choice, ModelChoice::NamedByUser);
        }
    }

    void theOtherFamilysStandInIsNoAnswer()
    {
        for (const StandInModel& model : standInModels()) {
            const GeneratorFamily other = model.model->family == GeneratorFamily::FeelTech
                                              ? GeneratorFamily::Jds6600
                                              : GeneratorFamily::FeelTech;
            StandInLine line(model);
            QCOMPARE(summary(identify(line, {other}, std::nullopt)), QStringLiteral("no answer"));
        }
    }

    void everySettingHoldsAsSetOnEveryStandIn_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("value");

        using enum GeneratorSetting;
        // Deliberately finer than some models can hold. At 0.01 Hz the JDS6600 is sent
        // 12'345'680'000, and the PSG9080 12'345'679'000 at its 0.001 Hz, while FeelTech keeps
        // each micro-hertz.
        QTest::newRow("frequency") << static_cast<int>(Frequency) << qint64{12'345'678'901};
        QTest::newRow("frequency at 100 kHz")
            << static_cast<int>(Frequency) << qint64{100'000'000'000};
        QTest::newRow("amplitude") << static_cast<int>(Amplitude) << qint64{2'500'000};
        // Both offset encodings get a negative value: -1500 mV is the word 4294965796 for FeelTech
        // and the register value 850 for Jds6600. It is a multiple of 10 mV, so no rounding is
        // involved.
        QTest::newRow("offset below zero") << static_cast<int>(Offset) << qint64{-1'500'000};
        QTest::newRow("offset above zero") << static_cast<int>(Offset) << qint64{3'210'000};
        QTest::newRow("output on") << static_cast<int>(Output) << qint64{1};
        QTest::newRow("output off") << static_cast<int>(Output) << qint64{0};
        QTest::newRow("sine") << static_cast<int>(Waveform) << qint64{0};
    }

    void everySettingHoldsAsSetOnEveryStandIn()
    {
        QFETCH(int, setting);
        QFETCH(qint64, value);
        const auto kind = static_cast<GeneratorSetting>(setting);
        for (const StandInModel& model : standInModels()) {
            StandInLine line(model);
            // The commands depend on what identification learned about the unit, so it must finish
            // before commandToSet can be called.
            const IdentificationStep step = identify(line, {model.model->family}, {});
            const auto* found = std::get_if<IdentifiedGenerator>(&step);
            QVERIFY2(found, model.name.data());
            const IdentifiedGenerator unit = *found;
            const auto set = commandToSet(unit, kind, value);
            QVERIFY2(set, model.name.data());
            // The acknowledgement is kept as an optional, because a missing one is evidence for
            // judgeSet too. The read must come after the set on the same line, as the unit keeps
            // its state between exchanges.
            const std::optional<std::string> acknowledgement = line.exchange(*set);
            const std::optional<std::string> readBack = line.exchange(commandToRead(unit, kind));
            // The judge gets the value as requested, not as rounded. It has to accept a read-back
            // that differs only by the model's step, such as 12'345'680'000 for 12'345'678'901.
            const SetTruth truth = judgeSet(unit, kind, value, acknowledgement, readBack);
            QVERIFY2(
                std::holds_alternative<UnitHolds>(truth),
                qPrintable(QStringLiteral("%1: %2 then %3")
                               .arg(model.name.data(), QString::fromStdString(set->bytes).trimmed(),
                                    QString::fromStdString(readBack.value_or("nothing")))));
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorStandInsTest)
#include "tst_generatorstandins.moc"

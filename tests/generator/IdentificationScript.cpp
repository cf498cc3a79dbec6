/*
 * Turns what identification returns into short text, so that a test can compare it with a plain
 * string. summary writes the outcome of a step on one line, with two helpers supplying the format
 * letter and how the model was chosen; misplacedWrite checks a single command and returns an empty
 * string when it has nothing to report.
 */
#include "IdentificationScript.h"

#include <QStringList>

namespace {

// The letter applies to FeelTech units alone; for other families format is not looked at and a
// dash stands in. model must not be null.
QString formatLetter(const IdentifiedGenerator& found)
{
    if (found.model->family != GeneratorFamily::FeelTech) {
        return QStringLiteral("-");
    }
    switch (found.format) {
    case FeelTechFormat::MicrohertzDigits:
        return QStringLiteral("A");
    case FeelTechFormat::HertzWithPoint:
        return QStringLiteral("B");
    case FeelTechFormat::HertzWithPointNineDigits:
        return QStringLiteral("C");
    }
    return {};
}

QString choiceText(ModelChoice choice)
{
    switch (choice) {
    case ModelChoice::NamedByUser:
        return QStringLiteral("named");
    case ModelChoice::ToldByUnit:
        return QStringLiteral("by unit");
    case ModelChoice::ZeroPaddedReplies:
        return QStringLiteral("by zero padding");
    case ModelChoice::UnpaddedReplies:
        return QStringLiteral("by no padding");
    }
    return {};
}

} // namespace

QString summary(const IdentificationStep& step)
{
    if (const auto* found = std::get_if<IdentifiedGenerator>(&step)) {
        // Whole division turns micro-hertz into MHz and drops any remainder: 60,000,000,000,000
        // becomes 60.
        QString text =
            QStringLiteral("%1 %2 %3 MHz %4, %5")
                .arg(QString::fromLatin1(found->model->name.data(),
                                         static_cast<qsizetype>(found->model->name.size())),
                     formatLetter(*found),
                     QString::number(found->maximumMicrohertz / 1'000'000'000'000),
                     found->maximumToldByUnit ? QStringLiteral("told") : QStringLiteral("assumed"),
                     choiceText(found->choice));
        if (found->outputs) {
            // int{} makes numbers of the two states, so a unit with channel 2 alone on ends in
            // "outputs 0,1".
            text += QStringLiteral(", outputs %1,%2")
                        .arg(int{found->outputs->first})
                        .arg(int{found->outputs->second});
        }
        return text;
    }
    if (const auto* failed = std::get_if<NotIdentified>(&step)) {
        switch (failed->failure) {
        case IdentificationFailure::NoAnswer:
            return QStringLiteral("no answer");
        case IdentificationFailure::UnknownModel:
            return QStringLiteral("unknown model ") + QString::fromStdString(failed->modelName);
        case IdentificationFailure::NoFrequencyFormat:
            return QStringLiteral("no frequency format");
        }
    }
    return QStringLiteral("still sending");
}

QString misplacedWrite(const GeneratorCommand& command, bool modelKnown)
{
    if (!command.writes) {
        return {};
    }
    const QString bytes = QString::fromStdString(command.bytes);
    // The prefix test covers any frequency, since the value after WMF varies. The result counts
    // once the model is known; before that even these writes are reported.
    const bool probe = bytes == QLatin1String("WMN0\n") || bytes == QLatin1String("WMN1\n") ||
                       bytes.startsWith(QLatin1String("WMF"));
    if (!modelKnown) {
        return QStringLiteral("written before the model was known: ") + bytes;
    }
    return probe ? QString() : QStringLiteral("not the format probe's: ") + bytes;
}

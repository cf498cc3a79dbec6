/*
 * Sets one frequency and turns its outcome into an exit status. start() reads the text, fits it to
 * the line's range and hands it over; a refusal known by then is returned directly, while a later
 * fate arrives through the listener and ends in the finished signal. The two refusal helpers at
 * the end are free functions, which the sweep command uses as well.
 */
#include "SetCommand.h"

#include "GeneratorLineText.h"
#include "NumberReader.h"
#include "Resolution.h"
#include "SetOutcomeText.h"
#include "Utf8Text.h"

#include <QTextStream>

SetCommand::SetCommand(FrequencyLine& line, const QString& frequency, QTextStream& errors)
    : m_line(line), m_frequency(frequency), m_errors(errors)
{
}

std::optional<int> SetCommand::start()
{
    // Full-width digits count as in the window's fields; finer than the
    // hertz where the line resolves it.
    const bool wholeHertz = m_line.frequencyRange().resolutionPowerOfTen >= 0;
    const auto read = readNumber(foldedWidth(m_frequency.toStdString()),
                                 wholeHertz ? notation::kHertz : generatornotation::kMicrohertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    if (!number) {
        m_errors << QString::fromStdString(SetOutcomeText::notAFrequency(m_frequency.toStdString()))
                 << Qt::endl;
        return ExitStatus::kRefusedInput;
    }
    // Both branches end in microhertz, the unit settable() takes: on a whole-hertz line, 7100000
    // becomes 7100000000000.
    const std::int64_t microhertz =
        wholeHertz ? microhertzOf(number->rounded()) : roundedToStep(*number, 0);
    // Holds either the refusal or the value to send; that value, not the one read, goes to
    // setFrequency().
    const auto settable = m_line.settable(microhertz);
    if (const auto* refused = std::get_if<OutOfRange>(&settable)) {
        return tell(*refused);
    }
    FrequencyLine::Listener listener;
    listener.done = [this](const LineFate& fate) {
        std::visit([this](const auto& own) { end(own); }, fate);
    };
    // A refusal returned here ends the command through start()'s status. Without one, the command
    // stays open until the listener hears the fate.
    if (const auto refusal =
            m_line.setFrequency(std::get<std::int64_t>(settable), std::move(listener))) {
        return tell(*refusal);
    }
    return std::nullopt;
}

void SetCommand::end(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        emit finished(ExitStatus::kSent);
        return;
    case FrameFate::Kind::NotTaken:
    case FrameFate::Kind::Lost:
        m_errors << QString::fromStdString(SetOutcomeText::lineNotTakingData(m_line.lineDevice()))
                 << Qt::endl;
        emit finished(ExitStatus::kPortFailure);
        return;
    case FrameFate::Kind::Refused:
        // tell() writes the message and yields the status, so the text is out before the signal is
        // emitted.
        emit finished(tell(*fate.refusal));
        return;
    }
}

void SetCommand::end(const GeneratorFate& fate)
{
    switch (fate.kind) {
    case GeneratorFate::Kind::Holds:
        // Success is told too, on the errors stream, with the value the generator holds; a plain
        // frame that left is silent.
        m_errors << QString::fromStdString(GeneratorLineText::holding(
                        *fate.value, m_line.frequencyRange().resolutionPowerOfTen, ","))
                 << Qt::endl;
        emit finished(ExitStatus::kSent);
        return;
    case GeneratorFate::Kind::Refused:
        emit finished(tell(refusalOutcome(*fate.refusal)));
        return;
    case GeneratorFate::Kind::Stalled:
    case GeneratorFate::Kind::LineError:
    case GeneratorFate::Kind::NotIdentified:
    case GeneratorFate::Kind::Lost:
        break;
    }
    // Some failures may have no text of their own; those are told as a line that takes no data.
    m_errors << QString::fromStdString(GeneratorLineText::lineFailure(fate).value_or(
                    SetOutcomeText::lineNotTakingData(fate.device)))
             << Qt::endl;
    emit finished(ExitStatus::kPortFailure);
}

int SetCommand::tell(const SetOutcome& refusal)
{
    m_errors << QString::fromStdString(refusalText(refusal, m_line)) << Qt::endl;
    return refusalStatus(refusal);
}

std::string refusalText(const SetOutcome& refusal, FrequencyLine& line)
{
    // Only a generator's range is worded from the line's own upper limit.
    if (std::holds_alternative<OutOfRange>(refusal) && line.generator()) {
        return GeneratorLineText::outOfRange(line.frequencyRange().highestMicrohertz);
    }
    return SetOutcomeText::refusal(refusal);
}

int refusalStatus(const SetOutcome& outcome)
{
    // A port that fails or a full transmit queue gives 3; every other outcome gives 1, which is
    // why a sent frame must not be passed in.
    const bool portFault = std::holds_alternative<PortFailure>(outcome) ||
                           std::holds_alternative<TransmitQueueFull>(outcome);
    return portFault ? ExitStatus::kPortFailure : ExitStatus::kRefusedInput;
}

#include "SetCommand.h"

#include "NumberReader.h"
#include "SetFrequencyAction.h"
#include "SetOutcomeText.h"
#include "Utf8Text.h"

#include <QTextStream>

SetCommand::SetCommand(FramePacer& pacer, const QString& frequency, QTextStream& errors)
    : m_pacer(pacer), m_frequency(frequency), m_errors(errors)
{
}

std::optional<int> SetCommand::start()
{
    // Full-width digits count as in the window's fields.
    const auto read = readNumber(foldedWidth(m_frequency.toStdString()), notation::kHertz);
    const auto* hertz = std::get_if<ExactNumber>(&read);
    if (!hertz) {
        m_errors << QString::fromStdString(SetOutcomeText::notAFrequency(m_frequency.toStdString()))
                 << Qt::endl;
        return SetCommandStatus::kRefusedInput;
    }
    const std::variant<std::int32_t, OutOfRange> dial =
        m_pacer.action().settableDial(hertz->rounded());
    if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
        return tell(*refused);
    }
    FramePacer::Listener listener;
    listener.done = [this](const FrameFate& fate) { end(fate); };
    if (const auto refusal = m_pacer.submit(std::get<std::int32_t>(dial), std::move(listener))) {
        return tell(*refusal);
    }
    return std::nullopt;
}

void SetCommand::end(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        emit finished(SetCommandStatus::kSent);
        return;
    case FrameFate::Kind::NotTaken:
    case FrameFate::Kind::Lost:
        m_errors << QString::fromStdString(
                        SetOutcomeText::lineNotTakingData(m_pacer.action().device()))
                 << Qt::endl;
        emit finished(SetCommandStatus::kPortFailure);
        return;
    case FrameFate::Kind::Refused:
        emit finished(tell(*fate.refusal));
        return;
    }
}

int SetCommand::tell(const SetOutcome& refusal)
{
    m_errors << QString::fromStdString(SetOutcomeText::refusal(refusal)) << Qt::endl;
    return refusalStatus(refusal);
}

int refusalStatus(const SetOutcome& outcome)
{
    const bool portFault = std::holds_alternative<PortFailure>(outcome) ||
                           std::holds_alternative<TransmitQueueFull>(outcome);
    return portFault ? SetCommandStatus::kPortFailure : SetCommandStatus::kRefusedInput;
}

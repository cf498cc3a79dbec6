#include "SetCommand.h"

#include "HertzText.h"
#include "SerialPort.h"
#include "SetOutcomeText.h"
#include "SynthesizerLine.h"

#include <QTextStream>

SetCommand::SetCommand(SerialPort& port, const QString& frequency, const SynthesizerSetup& setup,
                       QTextStream& errors)
    : m_port(port), m_frequency(frequency), m_errors(errors)
{
    configureSynthesizerLine(m_port);
    m_action.setSetup(setup);
}

std::optional<int> SetCommand::start()
{
    const std::optional<double> hertz = readHertzWithUnit(m_frequency.toStdString());
    if (!hertz) {
        m_errors << QString::fromStdString(SetOutcomeText::notAFrequency(m_frequency.toStdString()))
                 << Qt::endl;
        return SetCommandStatus::kRefusedInput;
    }
    const std::variant<std::int32_t, OutOfRange> dial = m_action.settableDial(*hertz);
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
        m_errors << QString::fromStdString(SetOutcomeText::lineNotTakingData(m_port.device()))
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

void SetCommand::finish()
{
    // Sent means on the wire: the frame on its way is given its time on the
    // line, or dropped.
    m_port.setPortOpen(false);
}

int refusalStatus(const SetOutcome& outcome)
{
    const bool portFault = std::holds_alternative<PortFailure>(outcome) ||
                           std::holds_alternative<TransmitQueueFull>(outcome);
    return portFault ? SetCommandStatus::kPortFailure : SetCommandStatus::kRefusedInput;
}

#include "PacedFrequencySetter.h"

#include "PortSettings.h"
#include "SetFrequencyAction.h"
#include "SynthesizerLine.h"

#include <algorithm>
#include <cmath>

namespace {

int rigErrorOf(const SetOutcome& outcome)
{
    if (std::holds_alternative<FrameSent>(outcome)) {
        return RigError::kOk;
    }
    if (const auto* failure = std::get_if<PortFailure>(&outcome)) {
        return failure->kind == PortFailure::Kind::InUse ? RigError::kBusBusy : RigError::kIo;
    }
    if (std::holds_alternative<TransmitQueueFull>(outcome)) {
        return RigError::kIo;
    }
    return RigError::kInvalidArgument;
}

} // namespace

PacedFrequencySetter::PacedFrequencySetter(SetFrequencyAction& action,
                                           std::chrono::microseconds frameTime, QObject* parent)
    : QObject(parent), m_action(action), m_frameTime(frameTime)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PacedFrequencySetter::sendWaiting);
}

std::chrono::microseconds PacedFrequencySetter::synthesizerFrameTime()
{
    const double seconds = std::tuple_size_v<CommandFrame> *
                           secondsPerCharacter(*parsePortSettings(kSynthesizerLineSettings));
    return std::chrono::microseconds(static_cast<std::int64_t>(std::ceil(seconds * 1e6)));
}

int PacedFrequencySetter::setFrequency(double hertz)
{
    const std::optional<std::int32_t> frequencyHz = roundToSettableHertz(hertz);
    if (!frequencyHz) {
        return RigError::kInvalidArgument;
    }
    if (auto failure = m_action.openPort()) {
        return rigErrorOf(*failure);
    }
    m_waiting = frequencyHz;
    m_framesSentWhenWaiting = m_action.framesSent();
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_lineFreeAt) {
        sendWaiting();
    } else if (!m_timer.isActive()) {
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_lineFreeAt - now));
    }
    return RigError::kOk;
}

std::int64_t PacedFrequencySetter::frequency() const
{
    return m_waiting.value_or(m_action.lastSent().value_or(0));
}

void PacedFrequencySetter::sendWaiting()
{
    if (!m_waiting) {
        return;
    }
    const std::int32_t frequencyHz = *m_waiting;
    m_waiting.reset();
    if (m_action.framesSent() != m_framesSentWhenWaiting) {
        return; // the Set button sent a newer frequency meanwhile
    }
    if (std::holds_alternative<FrameSent>(m_action.send(frequencyHz))) {
        // From the schedule, not the clock: a timer that fires late (they
        // count whole milliseconds) must not slow the line below its rate.
        m_lineFreeAt = std::max(std::chrono::steady_clock::now(), m_lineFreeAt) + m_frameTime;
        emit frequencySent(frequencyHz);
    }
}

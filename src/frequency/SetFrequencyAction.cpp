#include "SetFrequencyAction.h"

#include "SerialPort.h"

#include <cmath>
#include <string_view>

SetFrequencyAction::SetFrequencyAction(SerialPort& port) : m_port(port) {}

SetOutcome SetFrequencyAction::run(const FrequencyFields& fields,
                                   std::string_view localeDecimalPoint)
{
    if (auto failure = openPort()) {
        return *failure;
    }
    const FrequencyResult result = computeFrequency(fields, localeDecimalPoint);
    if (const auto* bad = std::get_if<FieldNotANumber>(&result)) {
        return *bad;
    }
    if (std::holds_alternative<TotalOutOfRange>(result)) {
        return OutOfRange{};
    }
    return send(std::get<std::int32_t>(result));
}

SetOutcome SetFrequencyAction::setHertz(double hertz)
{
    const std::optional<std::int32_t> frequencyHz = roundToSettableHertz(hertz);
    if (!frequencyHz) {
        return OutOfRange{};
    }
    if (auto failure = openPort()) {
        return *failure;
    }
    return send(*frequencyHz);
}

std::optional<PortFailure> SetFrequencyAction::openPort()
{
    if (m_port.PortOpen()) {
        return std::nullopt;
    }
    return m_port.setPortOpen(true);
}

SetOutcome SetFrequencyAction::send(std::int32_t frequencyHz)
{
    // The port may have gone away since it was opened (an adapter pulled).
    if (auto failure = openPort()) {
        return *failure;
    }
    const std::optional<EncodedCommand> command = encodeCommand(frequencyHz);
    if (!command) {
        return OutOfRange{};
    }
    const CommandFrame& frame = command->frame;
    if (m_port.OutBufferSize() - m_port.OutBufferCount() < static_cast<int>(frame.size())) {
        return TransmitQueueFull{};
    }
    for (const std::uint8_t byte : frame) {
        const char character = static_cast<char>(byte);
        m_port.setOutput(std::string_view(&character, 1));
    }
    m_lastSent = frequencyHz;
    ++m_framesSent;
    return FrameSent{frequencyHz};
}

bool SetFrequencyAction::portIsOpen() const
{
    return m_port.PortOpen();
}

int SetFrequencyAction::queuedBytes() const
{
    return m_port.OutBufferCount();
}

void SetFrequencyAction::dropUnsent()
{
    m_port.discardOutput();
}

bool SetFrequencyAction::deliver()
{
    return m_port.drainOutput();
}

std::optional<std::int32_t> roundToSettableHertz(double hertz)
{
    // The default rounding mode rounds ties to even, as the fields' total.
    const double rounded = std::nearbyint(hertz);
    if (!(rounded >= 0 && rounded <= kHighestFrequencyHz)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

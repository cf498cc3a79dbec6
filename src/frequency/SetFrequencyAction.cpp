/*
 * Takes a frequency from the fields to the serial port, keeping apart the dial value the user sees
 * and the wire value that is sent. dialOfFields and settableDial only check and return a dial;
 * send is what turns it into a frame. They share refusedRange, which judges by the current m_setup
 * and m_highestWireHz, so a change to either counts from the next call.
 */
#include "SetFrequencyAction.h"

#include "SerialPort.h"

#include <limits>
#include <string_view>

SetFrequencyAction::SetFrequencyAction(SerialPort& port) : m_port(port) {}

std::variant<std::int32_t, SetOutcome>
SetFrequencyAction::dialOfFields(const FrequencyFields& fields, std::string_view localeDecimalPoint)
{
    // The port is opened before the fields are read, so a port failure is reported ahead of a bad
    // field.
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
    const std::int32_t dialHz = std::get<std::int32_t>(result);
    if (auto refused = refusedRange(dialHz)) {
        return *refused;
    }
    return dialHz;
}

bool SetFrequencyAction::setSetup(const SynthesizerSetup& setup)
{
    // Both tests come before the assignments, so a refused setup leaves the old one and its range
    // in force.
    const std::optional<DialRange> range = ::dialRange(setup, m_highestWireHz);
    if (!isValid(setup) || !range) {
        return false;
    }
    m_setup = setup;
    m_dialRange = *range;
    return true;
}

void SetFrequencyAction::setHighestWire(std::int64_t hertz)
{
    m_highestWireHz = hertz;
    m_dialRange = ::dialRange(m_setup, hertz).value_or(DialRange{0, 0});
}

std::variant<std::int32_t, OutOfRange> SetFrequencyAction::settableDial(std::int64_t hertz) const
{
    // Checked in 64 bits before narrowing: 4,302,041,296 would otherwise wrap to 7,074,000 and
    // pass as a good dial.
    if (hertz < std::numeric_limits<std::int32_t>::min() ||
        hertz > std::numeric_limits<std::int32_t>::max()) {
        return OutOfRange{};
    }
    const auto dialHz = static_cast<std::int32_t>(hertz);
    if (auto refused = refusedRange(dialHz)) {
        return *refused;
    }
    return dialHz;
}

std::optional<OutOfRange> SetFrequencyAction::refusedRange(std::int32_t dialHz) const
{
    // A dial below 0 Hz means nothing, whatever it would come to.
    const std::int64_t wireHz = wireFrequency(dialHz, m_setup);
    if (dialHz >= 0 && wireHz >= 0 && wireHz <= m_highestWireHz) {
        return std::nullopt;
    }
    if (m_setup.isIdentity()) {
        return OutOfRange{};
    }
    return OutOfRange{OutOfRange::Through{dialHz, wireHz}};
}

std::string SetFrequencyAction::device() const
{
    return m_port.device();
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
    // Checked again here because the setup or the limit may have changed since the dial was worked
    // out.
    if (auto refused = refusedRange(frequencyHz)) {
        return *refused;
    }
    // The port may have gone away since it was opened (an adapter pulled).
    if (auto failure = openPort()) {
        return *failure;
    }
    const auto wireHz = static_cast<std::int32_t>(wireFrequency(frequencyHz, m_setup));
    const std::optional<EncodedFrame> encoded = encodeFrame(wireHz);
    const FrequencyFrame& frame = encoded->frame;
    // Room for the whole frame is required before its first byte goes out, so a full queue never
    // leaves part of a frame behind.
    if (m_port.OutBufferSize() - m_port.OutBufferCount() < static_cast<int>(frame.size())) {
        return TransmitQueueFull{};
    }
    for (const std::uint8_t byte : frame) {
        const char character = static_cast<char>(byte);
        m_port.setOutput(std::string_view(&character, 1));
    }
    // Reached only once the bytes are handed over; a refusal above leaves the last values
    // untouched.
    m_lastSent = frequencyHz;
    m_lastWire = wireHz;
    return FrameSent{frequencyHz, wireHz};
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
    // m_lastSent and m_lastWire stay as they are, so they tell what was last handed to the port,
    // not what left it.
    m_port.discardOutput();
}

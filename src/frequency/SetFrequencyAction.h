#pragma once

#include "FrequencyFields.h"
#include "SetOutcome.h"
#include "SynthesizerSetup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SerialPort;

// What a frame to the synthesizer needs before it goes: the dial checked
// against what the synthesizer's setup can output, the port open, the
// eight-byte frame encoded and written whole or not at all. Frames reach it
// through the line's pacer, which decides when each is written; the caller
// tells the user what happened.
class SetFrequencyAction
{
public:
    explicit SetFrequencyAction(SerialPort& port);

    // The dial the fields give, for the Set button. The port opens before
    // the range test, so that a refused press still leaves it open.
    std::variant<std::int32_t, SetOutcome> dialOfFields(const FrequencyFields& fields,
                                                        std::string_view localeDecimalPoint);

    // The synthesizer's setup: every frequency given here is the dial, and
    // its wire frequency goes on the line. The identity until set; a setup
    // that leaves no dial to set is refused and the one before kept.
    bool setSetup(const SynthesizerSetup& setup);
    const SynthesizerSetup& setup() const { return m_setup; }
    // The most the device on the line outputs: the synthesizer's
    // kHighestFrequencyHz unless a generator's model says otherwise (its
    // line then carries its own commands, never this action's frames).
    void setHighestWire(std::int64_t hertz);
    // The dials the setup can output: never empty.
    const DialRange& dialRange() const { return m_dialRange; }
    // A dial in whole hertz, or why the synthesizer cannot output it.
    std::variant<std::int32_t, OutOfRange> settableDial(std::int64_t hertz) const;

    std::optional<PortFailure> openPort();
    // The port's device, as the user named it.
    std::string device() const;
    // Encodes and writes the wire frequency of a dial on the open port.
    SetOutcome send(std::int32_t frequencyHz);

    // Whether what was written has left the port: the port is open and
    // nothing waits in its queue. A closed port counts what of its last
    // opening never left.
    bool portIsOpen() const;
    int queuedBytes() const;
    // Drops what has not left yet: the line is not taking it.
    void dropUnsent();

    // The dial of the last frame written, by any caller.
    std::optional<std::int32_t> lastSent() const { return m_lastSent; }
    // What the synthesizer was told by that frame.
    std::optional<std::int32_t> lastWire() const { return m_lastWire; }

private:
    std::optional<OutOfRange> refusedRange(std::int32_t dialHz) const;

    SerialPort& m_port;
    SynthesizerSetup m_setup;
    std::int64_t m_highestWireHz = kHighestFrequencyHz;
    DialRange m_dialRange = *::dialRange(SynthesizerSetup{});
    std::optional<std::int32_t> m_lastSent;
    std::optional<std::int32_t> m_lastWire;
};

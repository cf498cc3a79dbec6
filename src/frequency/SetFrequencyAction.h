#pragma once

#include "FrequencyFields.h"
#include "SetOutcome.h"
#include "SynthesizerSetup.h"

#include <cstdint>
#include <optional>
#include <string_view>

class SerialPort;

// The one road to the synthesizer, for every caller: the Set button, remote
// control and the command line. It opens the port when needed, refuses what
// the synthesizer cannot output, and writes the whole eight-byte frame or
// nothing; the caller tells the user what happened.
class SetFrequencyAction
{
public:
    explicit SetFrequencyAction(SerialPort& port);

    // The Set button. The port opens before the range test, so that a
    // refused press still leaves it open.
    SetOutcome run(const FrequencyFields& fields, std::string_view localeDecimalPoint);

    // Hertz from remote control or the command line, rounded as the fields'
    // total is; the range is tested before the port is touched.
    SetOutcome setHertz(double hertz);

    // The synthesizer's setup: every frequency given here is the dial, and
    // its wire frequency goes on the line. The identity until set.
    void setSetup(const SynthesizerSetup& setup) { m_setup = setup; }
    const SynthesizerSetup& setup() const { return m_setup; }
    // A dial in hertz rounded as the fields' total is, or why the
    // synthesizer cannot output it.
    std::variant<std::int32_t, OutOfRange> settableDial(double hertz) const;

    std::optional<PortFailure> openPort();
    // Encodes and writes the wire frequency of a dial on the open port.
    SetOutcome send(std::int32_t frequencyHz);

    // Whether what was written has left the port, for callers that answer
    // only then: the port is open and nothing waits in its queue.
    bool portIsOpen() const;
    int queuedBytes() const;
    // Drops what has not left yet: the line is not taking it.
    void dropUnsent();
    // Waits until what was written has left the port (a second at the
    // most); false, with the rest dropped, when the line took nothing.
    bool deliver();

    // The dial of the last frame written, by any caller.
    std::optional<std::int32_t> lastSent() const { return m_lastSent; }
    // What the synthesizer was told by that frame.
    std::optional<std::int32_t> lastWire() const { return m_lastWire; }
    // How many frames have been written, so that a caller holding a frame
    // back can tell whether another went out meanwhile.
    std::uint64_t framesSent() const { return m_framesSent; }

private:
    std::optional<OutOfRange> refusedRange(std::int32_t dialHz) const;

    SerialPort& m_port;
    SynthesizerSetup m_setup;
    std::optional<std::int32_t> m_lastSent;
    std::optional<std::int32_t> m_lastWire;
    std::uint64_t m_framesSent = 0;
};

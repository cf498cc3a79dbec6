#pragma once

#include "FrequencyFields.h"
#include "SetOutcome.h"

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

    std::optional<PortFailure> openPort();
    // Encodes and writes an in-range frequency on the open port.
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

    // The frequency of the last frame written, by any caller.
    std::optional<std::int32_t> lastSent() const { return m_lastSent; }
    // How many frames have been written, so that a caller holding a frame
    // back can tell whether another went out meanwhile.
    std::uint64_t framesSent() const { return m_framesSent; }

private:
    SerialPort& m_port;
    std::optional<std::int32_t> m_lastSent;
    std::uint64_t m_framesSent = 0;
};

// Hertz rounded to whole hertz (halves to even), or nothing outside
// 0 … kHighestFrequencyHz (NaN included).
std::optional<std::int32_t> roundToSettableHertz(double hertz);

#pragma once

#include "ScpiError.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// The status of IEEE 488.2 and SCPI: the standard event status register
// with its enable mask, the service request enable mask, the status byte
// made from them, and the error queue.
class ScpiStatus
{
public:
    // Bits of the standard event status register.
    static constexpr std::uint8_t kOperationComplete = 0x01;
    static constexpr std::uint8_t kQueryError = 0x04;
    static constexpr std::uint8_t kDeviceError = 0x08;
    static constexpr std::uint8_t kExecutionError = 0x10;
    static constexpr std::uint8_t kCommandError = 0x20;
    // Bits of the status byte.
    static constexpr std::uint8_t kErrorQueueNotEmpty = 0x04;
    static constexpr std::uint8_t kMessageAvailable = 0x10;
    static constexpr std::uint8_t kEventSummary = 0x20;
    static constexpr std::uint8_t kServiceRequest = 0x40;

    // Entries kept: past this, the newest becomes -350, "Queue overflow".
    static constexpr std::size_t kQueueLength = 16;

    // Queues an error and sets the event bit of its class.
    void report(const ScpiError& error);
    // A failure of the line: an execution error that is the device's own.
    void reportLineFault(const std::string& detail);
    // The oldest entry, or 0,"No error"; taken off the queue.
    std::string nextError();
    std::size_t errorCount() const { return m_errors.size(); }

    void setEvent(std::uint8_t bits) { m_events |= bits; }
    // *ESR?: read and cleared.
    std::uint8_t takeEvents();
    // messageAvailable: an answer waits to be read (over a transport that
    // keeps the answers until they are read and reads the status byte
    // beside the conversation).
    std::uint8_t statusByte(bool messageAvailable = false) const;
    // *CLS: the events and the queue.
    void clear();

    std::uint8_t eventEnable = 0;   // *ESE
    std::uint8_t serviceEnable = 0; // *SRE

private:
    std::uint8_t m_events = 0;
    std::deque<ScpiError> m_errors;
};

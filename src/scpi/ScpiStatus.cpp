/*
 * Turns reported errors into event bits and queue entries, which are then read and cleared
 * independently. The status byte is stored nowhere: each call works it out from both and the
 * enable masks.
 */
#include "ScpiStatus.h"

void ScpiStatus::report(const ScpiError& error)
{
    const int code = error.code;
    if (code <= -100 && code > -200) {
        setEvent(kCommandError);
    } else if (code <= -200 && code > -300) {
        setEvent(kExecutionError);
    } else if (code <= -300 && code > -400) {
        setEvent(kDeviceError);
    } else if (code <= -400 && code > -500) {
        setEvent(kQueryError);
    }
    if (m_errors.size() < kQueueLength) {
        m_errors.push_back(error);
    } else {
        // With 16 entries held, a 17th error overwrites the 16th, so the oldest survive; its event
        // bit is set above all the same.
        m_errors.back() = ScpiError{ScpiCode::kQueueOverflow};
    }
}

void ScpiStatus::reportLineFault(const std::string& detail)
{
    report({ScpiCode::kHardwareError, detail});
    setEvent(kDeviceError);
}

std::string ScpiStatus::nextError()
{
    if (m_errors.empty()) {
        return scpiErrorText({ScpiCode::kNoError});
    }
    // Copied first, as pop_front() destroys the entry.
    const ScpiError oldest = m_errors.front();
    m_errors.pop_front();
    return scpiErrorText(oldest);
}

std::uint8_t ScpiStatus::takeEvents()
{
    const std::uint8_t events = m_events;
    m_events = 0;
    return events;
}

std::uint8_t ScpiStatus::statusByte(bool messageAvailable) const
{
    std::uint8_t status = messageAvailable ? kMessageAvailable : 0;
    if (!m_errors.empty()) {
        status |= kErrorQueueNotEmpty;
    }
    if (m_events & eventEnable) {
        status |= kEventSummary;
    }
    // Must follow the bits it tests: with only event 0x20 set and 0x20 in both masks, status is
    // 0x20 here and leaves as 0x60.
    if (status & serviceEnable & ~kServiceRequest) {
        status |= kServiceRequest;
    }
    return status;
}

void ScpiStatus::clear()
{
    // The enable masks keep their values.
    m_events = 0;
    m_errors.clear();
}

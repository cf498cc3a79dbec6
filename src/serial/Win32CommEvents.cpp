/*
 * Turns the event mask and error flags Windows reports for a serial port into a list of OnComm
 * codes, by walking two fixed tables and then testing the two data events. It keeps no state
 * between calls.
 */
#include "Win32CommEvents.h"

#include "CommEvents.h"

std::vector<std::int16_t> commEventsFrom(std::uint32_t eventMask, std::uint32_t errors,
                                         bool sendEvents, bool receiveEvents)
{
    struct Rule
    {
        std::uint32_t bit;
        std::int16_t event;
    };
    static constexpr Rule errorRules[] = {
        {Win32Comm::kCeBreak, CommEvents::comEventBreak},
        {Win32Comm::kCeFrame, CommEvents::comEventFrame},
        {Win32Comm::kCeOverrun, CommEvents::comEventOverrun},
        {Win32Comm::kCeRxover, CommEvents::comEventRxOver},
        {Win32Comm::kCeRxparity, CommEvents::comEventRxParity},
        {Win32Comm::kCeTxfull, CommEvents::comEventTxFull},
    };
    // The mask's break and error bits have no row: a break is told from the error flags above.
    static constexpr Rule lineRules[] = {
        {Win32Comm::kEvCts, CommEvents::comEvCTS},
        {Win32Comm::kEvDsr, CommEvents::comEvDSR},
        {Win32Comm::kEvRlsd, CommEvents::comEvCD},
        {Win32Comm::kEvRing, CommEvents::comEvRing},
    };
    std::vector<std::int16_t> events;
    for (const Rule& rule : errorRules) {
        if (errors & rule.bit) {
            events.push_back(rule.event);
        }
    }
    for (const Rule& rule : lineRules) {
        if (eventMask & rule.bit) {
            events.push_back(rule.event);
        }
    }
    // Mask 0x0009 with errors 0x0010 and receiveEvents set gives break, CTS, receive, in that
    // order.
    if (sendEvents && (eventMask & Win32Comm::kEvTxempty)) {
        events.push_back(CommEvents::comEvSend);
    }
    if (receiveEvents && (eventMask & Win32Comm::kEvRxchar)) {
        events.push_back(CommEvents::comEvReceive);
    }
    return events;
}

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
        {Win32Comm::CE_BREAK, CommEvents::comEventBreak},
        {Win32Comm::CE_FRAME, CommEvents::comEventFrame},
        {Win32Comm::CE_OVERRUN, CommEvents::comEventOverrun},
        {Win32Comm::CE_RXOVER, CommEvents::comEventRxOver},
        {Win32Comm::CE_RXPARITY, CommEvents::comEventRxParity},
        {Win32Comm::CE_TXFULL, CommEvents::comEventTxFull},
    };
    static constexpr Rule lineRules[] = {
        {Win32Comm::EV_CTS, CommEvents::comEvCTS},
        {Win32Comm::EV_DSR, CommEvents::comEvDSR},
        {Win32Comm::EV_RLSD, CommEvents::comEvCD},
        {Win32Comm::EV_RING, CommEvents::comEvRing},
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
    if (sendEvents && (eventMask & Win32Comm::EV_TXEMPTY)) {
        events.push_back(CommEvents::comEvSend);
    }
    if (receiveEvents && (eventMask & Win32Comm::EV_RXCHAR)) {
        events.push_back(CommEvents::comEvReceive);
    }
    return events;
}

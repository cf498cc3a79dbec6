/*
 * Walks a fixed table that pairs each counter with its event code, so the order of the table's
 * rows is the order of the events returned.
 */
#include "LineCounters.h"

#include "CommEvents.h"

std::vector<std::int16_t> eventsBetween(const LineCounters& before, const LineCounters& after)
{
    struct Rule
    {
        std::uint64_t LineCounters::*counter;
        std::int16_t event;
    };
    static constexpr Rule rules[] = {
        {&LineCounters::breaks, CommEvents::comEventBreak},
        {&LineCounters::frame, CommEvents::comEventFrame},
        {&LineCounters::overrun, CommEvents::comEventOverrun},
        {&LineCounters::bufferOverrun, CommEvents::comEventRxOver},
        {&LineCounters::parity, CommEvents::comEventRxParity},
        {&LineCounters::cts, CommEvents::comEvCTS},
        {&LineCounters::dsr, CommEvents::comEvDSR},
        {&LineCounters::dcd, CommEvents::comEvCD},
        {&LineCounters::ring, CommEvents::comEvRing},
    };
    std::vector<std::int16_t> events;
    for (const Rule& rule : rules) {
        // A plain inequality still notices a counter that wrapped round to a smaller value. A rise
        // of five gives one event, not five.
        if (after.*rule.counter != before.*rule.counter) {
            events.push_back(rule.event);
        }
    }
    return events;
}

#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>

// How a port hands its line events to OnComm: from the event loop, never
// from inside a call to the port, and bounded (an event already waiting is
// not queued twice). The handler reads the event's code from current().
class CommEventQueue
{
public:
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    std::int16_t current() const { return m_current; }

    void raise(std::int16_t event);
    // Events of an opening that has ended are not delivered.
    void clear() { m_pending.clear(); }

private:
    void deliver();

    // Where the delivery waits; it goes with the queue.
    QObject m_context;
    std::function<void()> m_handler;
    std::int16_t m_current = 0;
    std::deque<std::int16_t> m_pending;
    bool m_deliveryPosted = false;
};

/*
 * Feeds a connection's records to a program one call at a time and gathers its marked replies. A
 * call that must wait is kept in m_waiting, and each later feed asks it again before taking
 * another record, so replies keep the order of the calls.
 */
#include "RpcChannel.h"

RpcChannel::RpcChannel(RpcProgram program, std::function<Clock::time_point()> now)
    : m_program(std::move(program)), m_now(std::move(now))
{
}

std::optional<RpcChannel::Clock::time_point> RpcChannel::wakeAt() const
{
    if (m_waiting && m_waiting->waitingFor) {
        return m_waiting->deadline;
    }
    return std::nullopt;
}

bool RpcChannel::serve(std::string& replies)
{
    Waiting& waiting = *m_waiting;
    const Clock::time_point now = m_now();
    bool waitedLongEnough = waiting.waitingFor && now >= waiting.deadline;
    RpcOutcome outcome = m_program(waiting.call, waitedLongEnough);
    while (const auto* wait = std::get_if<RpcWait>(&outcome)) {
        // Each thing waited for has its own time: the lock's, then the
        // answer's.
        if (waiting.waitingFor != wait->what) {
            // The deadline is set only when the kind of wait changes, so asking again for the same
            // thing does not prolong it: of 500 ms at most, a retry after 200 ms leaves 300.
            waiting.waitingFor = wait->what;
            waiting.deadline = now + wait->atMost;
        }
        if (waitedLongEnough || now < waiting.deadline) {
            return false;
        }
        // A wait of no time at all is over at once.
        waitedLongEnough = true;
        outcome = m_program(waiting.call, true);
    }
    replies += markedRecord(std::get<std::string>(outcome));
    m_waiting.reset();
    return true;
}

bool RpcChannel::feed(std::string_view bytes, std::string& replies)
{
    if (!m_records.feed(bytes)) {
        return true;
    }
    if (m_waiting && !serve(replies)) {
        return false;
    }
    while (m_records.next(m_record)) {
        const RpcReading reading = readRpcCall(m_record);
        if (reading.kind == RpcReading::Kind::Garbage) {
            return true;
        }
        if (reading.kind == RpcReading::Kind::Denied) {
            replies += markedRecord(reading.reply);
            continue;
        }
        // The call's arguments lie in m_record, so no further record may be taken until it has
        // replied.
        m_waiting = Waiting{reading.call, std::nullopt, {}};
        if (!serve(replies)) {
            return false;
        }
    }
    return !m_records.intact();
}

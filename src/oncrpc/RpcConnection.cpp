/*
 * Takes one call at a time from stream bytes to marked reply. feed() first asks a waiting call
 * again, then takes bytes up to one whole record; serveRecord() decodes it and parks the call in
 * m_waiting, and serve() puts it to the program. A call that has to wait stays parked for a later
 * feed().
 */
#include "RpcConnection.h"

namespace {

using Clock = RpcConnection::Clock;

// now + wait, or the clock's end where the sum would pass it.
Clock::time_point deadlineAfter(Clock::time_point now, std::chrono::milliseconds wait)
{
    const auto room = Clock::time_point::max() - now;
    // Compared before adding, as now + wait could overflow the clock's count.
    return wait >= room ? Clock::time_point::max()
                        : now + std::chrono::duration_cast<Clock::duration>(wait);
}

} // namespace

RpcConnection::RpcConnection(RpcProgram program, std::size_t longestRecord,
                             std::function<Clock::time_point()> now)
    : m_program(std::move(program)), m_now(std::move(now)), m_records(longestRecord)
{
}

std::optional<RpcConnection::Clock::time_point> RpcConnection::wakeAt() const
{
    if (m_waiting && m_waiting->waitingFor) {
        return m_waiting->deadline;
    }
    return std::nullopt;
}

bool RpcConnection::serve(std::string& replies)
{
    Waiting& waiting = *m_waiting;
    const Clock::time_point now = m_now();
    bool waitedLongEnough = waiting.waitingFor && now >= waiting.deadline;
    RpcOutcome outcome = m_program(waiting.call, waitedLongEnough);
    while (const auto* wait = std::get_if<RpcWait>(&outcome)) {
        // Each thing waited for has its own time: the lock's, then the
        // answer's.
        if (waiting.waitingFor != wait->what) {
            // The deadline is set only when what is waited for changes, so asking again early for
            // the same thing does not extend it.
            waiting.waitingFor = wait->what;
            waiting.deadline = deadlineAfter(now, wait->atMost);
        }
        // A program whose wait for the lock has run out may now wait for input: that is a new
        // wait, so there is no reply yet.
        if (waitedLongEnough || now < waiting.deadline) {
            return false;
        }
        // A wait of no time at all is over at once.
        waitedLongEnough = true;
        outcome = m_program(waiting.call, true);
    }
    appendMarkedRecord(replies, std::get<std::string>(outcome));
    m_waiting.reset();
    return true;
}

bool RpcConnection::serveRecord(std::string& replies)
{
    const RpcReading reading = readRpcCall(m_record);
    switch (reading.kind) {
    case RpcReading::Kind::Garbage:
        return false;
    case RpcReading::Kind::Denied:
        appendMarkedRecord(replies, reading.reply);
        return true;
    case RpcReading::Kind::Call:
        break;
    }
    // The call's arguments view m_record, which must not change before the reply; feed() reaches
    // next() only when no call is waiting.
    m_waiting = Waiting{reading.call, std::nullopt, {}};
    serve(replies);
    return true;
}

ClientSession::Fed RpcConnection::feed(std::string_view bytes, std::string& replies)
{
    if (m_waiting && !serve(replies)) {
        return {};
    }
    const std::size_t taken = m_records.take(bytes);
    if (m_records.broken()) {
        return {taken, true};
    }
    if (m_records.next(m_record) && !serveRecord(replies)) {
        return {taken, true};
    }
    return {taken, false};
}

/*
 * Passes calls on to a line that lives on another thread by posting them as queued events. Setters
 * post and return; getters go through ask(), which posts the read and sleeps on the serving lock's
 * condition variable until the answer is stored. Getters must not be called on the loop's thread,
 * where they would wait for an event that their own wait holds up.
 */
#include "ThreadedScpiTarget.h"

#include "ServingLock.h"

#include <optional>

ThreadedScpiTarget::ThreadedScpiTarget(ScpiTarget& line, std::shared_ptr<ServingLock> serving,
                                       QObject* parent)
    : QObject(parent), m_line(line), m_serving(std::move(serving))
{
}

ScpiTarget::Done ThreadedScpiTarget::holdingTheLock(Done done) const
{
    // The lock outlives the server: the line may tell of a frame after it
    // has gone (the instrument then drops the news).
    return [serving = m_serving, done = std::move(done)](const ScpiLineOutcome& outcome) {
        {
            const std::lock_guard held(serving->mutex);
            done(outcome);
        }
        serving->changed.notify_all();
    };
}

template <typename Call> void ThreadedScpiTarget::hand(Call call) const
{
    // Dropped with this object, if it goes first.
    QMetaObject::invokeMethod(const_cast<ThreadedScpiTarget*>(this), std::move(call),
                              Qt::QueuedConnection);
}

template <typename Read> auto ThreadedScpiTarget::ask(Read read) const
{
    using Answer = decltype(read());
    // Shared with the posted call, which may still run after a closing server has made the caller
    // leave without an answer.
    auto answer = std::make_shared<std::optional<Answer>>();
    hand([serving = m_serving, answer, read = std::move(read)] {
        // Read before locking: the mutex guards the handover of the answer, not the line.
        Answer value = read();
        {
            const std::lock_guard held(serving->mutex);
            *answer = std::move(value);
        }
        serving->changed.notify_all();
    });
    // The caller holds the lock; the wait gives it up until the answer.
    std::unique_lock held(m_serving->mutex, std::adopt_lock);
    m_serving->changed.wait(held, [&] { return answer->has_value() || m_serving->closing; });
    // Leaves the mutex locked, as the caller had it; the destructor of held would otherwise unlock
    // it.
    held.release();
    return answer->value_or(Answer{});
}

void ThreadedScpiTarget::setFrequency(std::int64_t hertz, Done done)
{
    hand([this, hertz, done = holdingTheLock(std::move(done))]() mutable {
        m_line.setFrequency(hertz, std::move(done));
    });
}

std::int64_t ThreadedScpiTarget::frequency() const
{
    return ask([this] { return m_line.frequency(); });
}

std::pair<std::int64_t, std::int64_t> ThreadedScpiTarget::frequencyRange() const
{
    return ask([this] { return m_line.frequencyRange(); });
}

void ThreadedScpiTarget::startSweep(const SweepSettings& settings, Done done)
{
    // settings is captured by copy, since the caller's reference may be gone when the loop gets to
    // it.
    hand([this, settings, done = holdingTheLock(std::move(done))]() mutable {
        m_line.startSweep(settings, std::move(done));
    });
}

void ThreadedScpiTarget::stopSweep()
{
    hand([this] { m_line.stopSweep(); });
}

bool ThreadedScpiTarget::sweeping() const
{
    return ask([this] { return m_line.sweeping(); });
}

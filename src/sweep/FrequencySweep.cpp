/*
 * Steps a frequency line through a planned list of frequencies, one frame in flight at a time.
 * sendNext submits a value; the line's written callback advances the index and sets the next due
 * time, and the final fate arms the timer that leads back to sendNext. Two counters guard this
 * loop: the run number discards callbacks from an earlier sweep, and the line's submission count
 * shows when another caller has set a frequency. Each way out goes through end, which clears the
 * plan before telling anyone.
 */
#include "FrequencySweep.h"

#include "LinePacing.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace std::chrono_literals;

FrequencySweep::FrequencySweep(FrequencyLine& line, QObject* parent) : QObject(parent), m_line(line)
{
    // Single shot, because each wait has its own length and is armed only after the frame before
    // it is settled.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrequencySweep::sendNext);
}

// Returns the refusal when an end is out of range or the first frame is turned down, nothing
// otherwise. A sweep already running is stopped first, so it is over even if the new one is
// refused.
std::optional<SetOutcome> FrequencySweep::start(const SweepSettings& settings)
{
    stop();
    std::int32_t ends[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::int64_t endHz = i == 0 ? settings.startHz : settings.stopHz;
        const auto settable = m_line.settable(microhertzOf(endHz));
        if (const auto* refused = std::get_if<OutOfRange>(&settable)) {
            return *refused;
        }
        // The plan is built from the value the line says it can set, not the one asked for, cut to
        // whole hertz.
        ends[i] = static_cast<std::int32_t>(std::get<std::int64_t>(settable) / kMicrohertzPerHertz);
    }
    m_settings = settings;
    // A step of zero or less becomes 1 Hz.
    m_plan.emplace(ends[0], ends[1], std::max<std::int64_t>(1, settings.stepHz));
    m_index = 0;
    m_pass = 0;
    // From here on, callbacks still pending from an earlier sweep no longer match and are dropped.
    ++m_run;
    m_submissionsAtOwnFrame = m_line.submissions();
    // Due times are counted from the clock's start, so zero makes the first frame due at once.
    m_nextDue = 0us;
    m_clock.start();
    // The first frame may be refused on the spot: that is start's answer,
    // not a sweep that ended.
    m_starting = true;
    sendNext();
    m_starting = false;
    // end leaves the refusal here instead of emitting finished; taking it out also clears it for
    // the next start.
    return std::exchange(m_refusedAtStart, std::nullopt);
}

void FrequencySweep::stop()
{
    if (isRunning()) {
        end(Ending::Stopped);
    }
}

std::chrono::microseconds FrequencySweep::now() const
{
    return std::chrono::microseconds(m_clock.nsecsElapsed() / 1000);
}

void FrequencySweep::sendNext()
{
    if (!isRunning()) {
        return;
    }
    // The count was noted right after our own submission, so any difference means somebody else
    // has used the line since.
    if (m_line.submissions() != m_submissionsAtOwnFrame) {
        end(Ending::Overtaken);
        return;
    }
    // The index goes up when a frame is written, so it equals the count once the pass is complete.
    // A repeat of 0 goes on without end; with 2, the sweep is done when the second pass completes.
    if (m_index == m_plan->count()) {
        ++m_pass;
        if (m_settings.repeat != 0 && m_pass >= m_settings.repeat) {
            end(Ending::Done); // the last frame has left
            return;
        }
        // Reset before the wait below, so that coming back from the timer does not count the same
        // pass twice.
        m_index = 0;
    }
    if (now() < m_nextDue) {
        // Rounded up, since the timer takes whole milliseconds and rounding down would wake it
        // early: 2.3 ms left waits 3 ms.
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_nextDue - now()));
        return;
    }
    const auto frequencyHz = static_cast<std::int32_t>(m_plan->frequencyAt(m_index));
    const std::uint64_t run = m_run;
    // The line may call the listener after this object is gone; the guarded pointer is then null
    // and the callback does nothing.
    QPointer<FrequencySweep> self(this);
    FrequencyLine::Listener listener;
    listener.written = [self, run, frequencyHz](const LineWritten&) {
        if (!self || self->m_run != run || !self->isRunning()) {
            return;
        }
        const auto writtenAt = self->now();
        // From the schedule, so that timers firing late do not slow the
        // sweep; a sweep held up by the line starts its schedule afresh.
        self->m_nextDue = writtenAt - self->m_nextDue <= LinePacing::kTimerSlack
                              ? self->m_nextDue + self->m_settings.dwell
                              : writtenAt + self->m_settings.dwell;
        ++self->m_index;
        // Last, as a receiver may stop the sweep. The index already includes this frame, so it
        // runs from 1 to the count, while the pass starts at 0.
        emit self->frameSent(frequencyHz, self->m_index, self->m_plan->count(), self->m_pass);
    };
    listener.done = [self, run, frequencyHz](const LineFate& fate) {
        if (!self || self->m_run != run) {
            return;
        }
        if (const auto* frame = std::get_if<FrameFate>(&fate)) {
            self->onFate(*frame, frequencyHz);
        } else {
            self->onSettingFate(std::get<GeneratorFate>(fate));
        }
    };
    if (const auto refusal = m_line.setFrequency(microhertzOf(frequencyHz), std::move(listener))) {
        end(Ending::PortLost, *refusal);
        return;
    }
    // Noted after the call so that our own submission is included; otherwise the next sendNext
    // would take it for another caller's.
    m_submissionsAtOwnFrame = m_line.submissions();
}

void FrequencySweep::onFate(const FrameFate& fate, std::int32_t ownHz)
{
    if (!isRunning()) {
        return;
    }
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        // Another frequency left in place of ours. A foreign request for the same frequency passes
        // here, but sendNext finds it by the submission count.
        if (fate.frequencyHz != ownHz) {
            end(Ending::Overtaken);
            return;
        }
        // Not from inside the pacer's call: the next frame is asked for when
        // due, from the event loop.
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(
            std::max(m_nextDue - now(), std::chrono::microseconds{0})));
        return;
    case FrameFate::Kind::NotTaken:
    case FrameFate::Kind::Lost:
        end(Ending::LineNotTakingData);
        return;
    case FrameFate::Kind::Refused:
        end(Ending::PortLost, *fate.refusal);
        return;
    }
}

void FrequencySweep::onSettingFate(const GeneratorFate& fate)
{
    if (!isRunning()) {
        return;
    }
    switch (fate.kind) {
    case GeneratorFate::Kind::Holds:
        // A newer value that replaced ours is another caller's: the unit may
        // read ours back at its own step, so the count tells, not the value.
        if (m_line.submissions() != m_submissionsAtOwnFrame) {
            end(Ending::Overtaken);
            return;
        }
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(
            std::max(m_nextDue - now(), std::chrono::microseconds{0})));
        return;
    case GeneratorFate::Kind::Stalled:
    case GeneratorFate::Kind::Lost:
        end(Ending::LineNotTakingData);
        return;
    case GeneratorFate::Kind::Refused:
        end(Ending::PortLost, refusalOutcome(*fate.refusal));
        return;
    case GeneratorFate::Kind::LineError:
    case GeneratorFate::Kind::NotIdentified:
        // Sent before finished, which carries only the ending, so that receivers have the details
        // of the fault first.
        emit lineFailed(fate);
        end(Ending::LineFailed);
        return;
    }
}

// The timer and plan are cleared before the signal, so a receiver that starts a new sweep from it
// does not have that sweep wiped afterwards.
void FrequencySweep::end(Ending ending, const SetOutcome& outcome)
{
    m_timer.stop();
    m_plan.reset();
    if (m_starting && ending == Ending::PortLost) {
        m_refusedAtStart = outcome;
        return;
    }
    emit finished(ending, outcome);
}

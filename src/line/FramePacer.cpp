/*
 * Paces frames through two slots: m_waiting holds the newest dial asked for, m_leaving the one
 * written and not yet gone. submit() fills the first and calls step(), which the timer then
 * repeats while either slot is full. A step settles the leaving frame, writes the waiting one if
 * the line is free, sets the timer, and only then tells the listeners what was gathered in m_news.
 * The micro-hertz methods at the end put the same queue behind the FrequencyLine interface,
 * converting to whole hertz and back.
 */
#include "FramePacer.h"

#include "LinePacing.h"
#include "PortSettings.h"
#include "Resolution.h"
#include "SetFrequencyAction.h"
#include "SynthesizerLineSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

FramePacer::FramePacer(SetFrequencyAction& action, std::chrono::microseconds frameTime,
                       QObject* parent)
    : QObject(parent), m_action(action), m_frameTime(frameTime)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::step);
}

std::chrono::microseconds FramePacer::synthesizerFrameTime()
{
    // Rounded up, so that the schedule never runs faster than the wire: 8333.3 µs becomes 8334.
    const double seconds = std::tuple_size_v<FrequencyFrame> *
                           secondsPerCharacter(*parsePortSettings(kSynthesizerLineSettings));
    return std::chrono::microseconds(static_cast<std::int64_t>(std::ceil(seconds * 1e6)));
}

// Only a dial out of range or a port that does not open is returned here. If the write in step()
// is refused, the return value is still nullopt and the listener hears Refused through done.
std::optional<SetOutcome> FramePacer::submit(std::int32_t dialHz, Listener listener)
{
    const std::variant<std::int32_t, OutOfRange> dial = m_action.settableDial(dialHz);
    if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
        return *refused;
    }
    if (auto failure = m_action.openPort()) {
        return *failure;
    }
    ++m_submissions;
    // A frame still waiting is replaced; its callers hear of this one.
    std::vector<Listener> listeners =
        m_waiting ? std::move(m_waiting->listeners) : std::vector<Listener>{};
    // With 1000 Hz waiting and 2000 Hz submitted, only 2000 Hz is written, and both callers hear
    // of 2000 Hz, the earlier caller first.
    listeners.push_back(std::move(listener));
    m_waiting = Frame{dialHz, std::move(listeners), {}};
    step();
    return std::nullopt;
}

std::optional<std::int32_t> FramePacer::latestFrequency() const
{
    // Looked up from newest to oldest. A frame that fails empties its slot, so the answer falls
    // back to the last dial that did leave.
    if (m_waiting) {
        return m_waiting->frequencyHz;
    }
    if (m_leaving) {
        return m_leaving->frequencyHz;
    }
    return m_lastLeft;
}

void FramePacer::step()
{
    // Done before the write, so that a frame found gone makes room for the waiting one in this
    // same step.
    if (m_leaving) {
        checkLeaving();
    }
    if (!m_leaving && m_waiting && Clock::now() >= m_lineFreeAt) {
        writeWaiting();
    }
    // The timer is set before anyone is told, because a listener may submit again or run an event
    // loop of its own.
    scheduleStep();
    m_news.tell();
}

void FramePacer::checkLeaving()
{
    // A closed port tells what of its last opening never left: a frame that
    // left before the device went (or the port was closed) was sent.
    if (m_action.queuedBytes() == 0) {
        leave();
        return;
    }
    if (!m_action.portIsOpen()) {
        fail({FrameFate::Kind::Lost});
        return;
    }
    // The unsent bytes are dropped before the failure is told, so that nothing of the old frame
    // can follow a later one onto the wire.
    if (Clock::now() - m_writtenAt >= LinePacing::kStalledAfter) {
        m_action.dropUnsent();
        FrameFate stalled{FrameFate::Kind::NotTaken};
        stalled.stallNumber = ++m_stalls;
        fail(std::move(stalled));
    }
}

void FramePacer::leave()
{
    // Moving out of an optional leaves it engaged; the reset() is what frees the slot for the next
    // frame.
    Frame frame = std::move(*m_leaving);
    m_leaving.reset();
    m_lastLeft = frame.frequencyHz;
    FrameFate left{FrameFate::Kind::Left, frame.frequencyHz};
    left.device = std::move(frame.device);
    tell(std::move(frame.listeners), left);
}

void FramePacer::writeWaiting()
{
    Frame frame = std::move(*m_waiting);
    m_waiting.reset();
    // Taken before send(), so that a refusal too names the device it was meant for.
    frame.device = m_action.device();
    const SetOutcome outcome = m_action.send(frame.frequencyHz);
    const auto* sent = std::get_if<FrameSent>(&outcome);
    // A refused frame never reaches m_leaving and leaves m_lineFreeAt as it was, so the next frame
    // need not wait for it.
    if (!sent) {
        tell(std::move(frame.listeners),
             {FrameFate::Kind::Refused, 0, outcome, 0, std::move(frame.device)});
        return;
    }
    // With a frame time of 8.334 ms and the line free at 100 ms, a write at 100.6 ms, if within
    // kTimerSlack, puts the next at 108.334 ms, not 108.934. A write at 500 ms, past the slack,
    // puts it at 508.334 ms.
    const auto now = Clock::now();
    // From the schedule, not the clock: a timer fires up to a millisecond or
    // so after the line is free (it counts whole milliseconds), which must
    // not slow the line below its rate. A line long idle starts afresh.
    m_lineFreeAt =
        (now - m_lineFreeAt <= LinePacing::kTimerSlack ? m_lineFreeAt : now) + m_frameTime;
    m_writtenAt = now;
    m_leaving = std::move(frame);
    for (const Listener& listener : m_leaving->listeners) {
        if (listener.written) {
            // Copies, since the listener stays in m_leaving until its done is due and the outcome
            // ends with this method.
            m_news.add([written = listener.written, sent = *sent] { written(sent); });
        }
    }
}

// Needs a frame in m_leaving, which it dereferences unchecked. Waiting callers get the same fate,
// device and stall number included, so that one stall can be recognized as one.
void FramePacer::fail(FrameFate fate)
{
    // Only a frame on its way fails; those waiting behind it would have gone
    // to the same device.
    Frame leaving = std::move(*std::exchange(m_leaving, std::nullopt));
    std::optional<Frame> waiting = std::exchange(m_waiting, std::nullopt);
    fate.device = std::move(leaving.device);
    tell(std::move(leaving.listeners), fate);
    if (waiting) {
        tell(std::move(waiting->listeners), fate);
    }
}

void FramePacer::tell(std::vector<Listener> listeners, const FrameFate& fate)
{
    for (Listener& listener : listeners) {
        if (listener.done) {
            // Each listener gets its own copy of the fate, which may be a local of the caller that
            // is gone when the news is told.
            m_news.add([done = std::move(listener.done), fate] { done(fate); });
        }
    }
}

void FramePacer::scheduleStep()
{
    if (!busy()) {
        m_timer.stop();
        return;
    }
    const auto now = Clock::now();
    // A frame on its way is looked at often, so that its caller hears at
    // once; a waiting one goes when the line is free.
    const auto due = m_leaving ? now + LinePacing::kLeavingCheck : m_lineFreeAt;
    // Rounded up to the timer's whole milliseconds: with 3.2 ms to go it waits 4, as a step after
    // 3 would find the line still taken. A time already past gives 0.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(due - now, Clock::duration{}));
    m_timer.start(wait);
}

LineRange FramePacer::frequencyRange() const
{
    const DialRange& dials = m_action.dialRange();
    return {dials.lowestHz * kMicrohertzPerHertz, dials.highestHz * kMicrohertzPerHertz, 0};
}

std::variant<std::int64_t, OutOfRange> FramePacer::settable(std::int64_t microhertz) const
{
    // Rounded to whole hertz before the range check, so it is the rounded dial that must be in
    // range: 1,400,000 µHz is checked as 1 Hz.
    const std::variant<std::int32_t, OutOfRange> dial =
        m_action.settableDial(stepsOf(microhertz, 6));
    if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
        return *refused;
    }
    return std::int64_t{std::get<std::int32_t>(dial)} * kMicrohertzPerHertz;
}

std::optional<SetOutcome> FramePacer::setFrequency(std::int64_t microhertz,
                                                   FrequencyLine::Listener listener)
{
    const auto dial = settable(microhertz);
    if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
        return *refused;
    }
    Listener frameListener;
    if (listener.written) {
        frameListener.written = [written = std::move(listener.written)](const FrameSent& sent) {
            written(sent);
        };
    }
    // Always set, even for a caller without a done of its own, hence the check inside.
    frameListener.done = [done = std::move(listener.done)](const FrameFate& fate) {
        if (done) {
            done(fate);
        }
    };
    // The division is exact and the cast loses nothing, since settable() made this value from a
    // 32-bit dial.
    const auto dialHz =
        static_cast<std::int32_t>(std::get<std::int64_t>(dial) / kMicrohertzPerHertz);
    return submit(dialHz, std::move(frameListener));
}

std::optional<std::int64_t> FramePacer::latestMicrohertz() const
{
    const std::optional<std::int32_t> latest = latestFrequency();
    return latest ? std::optional(std::int64_t{*latest} * kMicrohertzPerHertz) : std::nullopt;
}

std::string FramePacer::lineDevice() const
{
    return m_action.device();
}

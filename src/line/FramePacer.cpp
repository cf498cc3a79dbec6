#include "FramePacer.h"

#include "LinePacing.h"
#include "PortSettings.h"
#include "SetFrequencyAction.h"
#include "SynthesizerLine.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Listeners may submit again from inside their calls: each frame's are
// taken out of the pacer before any is called.
void tellDone(std::vector<FramePacer::Listener> listeners, const FrameFate& fate)
{
    for (FramePacer::Listener& listener : listeners) {
        if (listener.done) {
            listener.done(fate);
        }
    }
}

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
    const double seconds = std::tuple_size_v<CommandFrame> *
                           secondsPerCharacter(*parsePortSettings(kSynthesizerLineSettings));
    return std::chrono::microseconds(static_cast<std::int64_t>(std::ceil(seconds * 1e6)));
}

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
    listeners.push_back(std::move(listener));
    m_waiting = Frame{dialHz, std::move(listeners)};
    // From a listener's call the step under way writes it, or schedules it.
    if (!m_stepping) {
        step();
    }
    return std::nullopt;
}

std::optional<std::int32_t> FramePacer::latestFrequency() const
{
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
    const QScopedValueRollback stepping(m_stepping, true);
    if (m_leaving) {
        checkLeaving();
    }
    if (!m_leaving && m_waiting && Clock::now() >= m_lineFreeAt) {
        writeWaiting();
    }
    scheduleStep();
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
    if (Clock::now() - m_writtenAt >= LinePacing::kStalledAfter) {
        m_action.dropUnsent();
        fail({FrameFate::Kind::NotTaken, 0, std::nullopt, ++m_stalls});
    }
}

void FramePacer::leave()
{
    Frame frame = std::move(*m_leaving);
    m_leaving.reset();
    m_lastLeft = frame.frequencyHz;
    tellDone(std::move(frame.listeners), {FrameFate::Kind::Left, frame.frequencyHz});
}

void FramePacer::writeWaiting()
{
    Frame frame = std::move(*m_waiting);
    m_waiting.reset();
    const SetOutcome outcome = m_action.send(frame.frequencyHz);
    const auto* sent = std::get_if<FrameSent>(&outcome);
    if (!sent) {
        tellDone(std::move(frame.listeners), {FrameFate::Kind::Refused, 0, outcome});
        return;
    }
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
            listener.written(*sent);
        }
    }
}

void FramePacer::fail(const FrameFate& fate)
{
    std::optional<Frame> leaving = std::exchange(m_leaving, std::nullopt);
    std::optional<Frame> waiting = std::exchange(m_waiting, std::nullopt);
    if (leaving) {
        tellDone(std::move(leaving->listeners), fate);
    }
    if (waiting) {
        tellDone(std::move(waiting->listeners), fate);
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
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(due - now, Clock::duration{}));
    m_timer.start(wait);
}

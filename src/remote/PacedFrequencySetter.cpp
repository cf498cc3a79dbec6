#include "PacedFrequencySetter.h"

#include "LinePacing.h"
#include "PortSettings.h"
#include "SetFrequencyAction.h"
#include "SynthesizerLine.h"
#include "SynthesizerSetup.h"

#include <algorithm>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

int rigErrorOf(const SetOutcome& outcome)
{
    if (std::holds_alternative<FrameSent>(outcome)) {
        return RigError::kOk;
    }
    if (const auto* failure = std::get_if<PortFailure>(&outcome)) {
        return failure->kind == PortFailure::Kind::InUse ? RigError::kBusBusy : RigError::kIo;
    }
    if (std::holds_alternative<TransmitQueueFull>(outcome)) {
        return RigError::kIo;
    }
    return RigError::kInvalidArgument;
}

void answerAll(std::vector<RigctlTarget::SetAnswer>& answers, int error)
{
    // An answer may lead its client to set again: hand them over first.
    for (RigctlTarget::SetAnswer& answer : std::exchange(answers, {})) {
        answer(error);
    }
}

} // namespace

PacedFrequencySetter::PacedFrequencySetter(SetFrequencyAction& action,
                                           std::chrono::microseconds frameTime, QObject* parent)
    : QObject(parent), m_action(action), m_frameTime(frameTime)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PacedFrequencySetter::step);
}

std::chrono::microseconds PacedFrequencySetter::synthesizerFrameTime()
{
    const double seconds = std::tuple_size_v<CommandFrame> *
                           secondsPerCharacter(*parsePortSettings(kSynthesizerLineSettings));
    return std::chrono::microseconds(static_cast<std::int64_t>(std::ceil(seconds * 1e6)));
}

void PacedFrequencySetter::setFrequency(double hertz, SetAnswer answer)
{
    const std::variant<std::int32_t, OutOfRange> dial = m_action.settableDial(hertz);
    if (std::holds_alternative<OutOfRange>(dial)) {
        answer(RigError::kInvalidArgument);
        return;
    }
    if (auto failure = m_action.openPort()) {
        answer(rigErrorOf(*failure));
        return;
    }
    queue(std::get<std::int32_t>(dial), std::move(answer));
}

std::optional<SetOutcome> PacedFrequencySetter::tune(std::int32_t dialHz)
{
    const std::variant<std::int32_t, OutOfRange> dial = m_action.settableDial(dialHz);
    if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
        return *refused;
    }
    if (auto failure = m_action.openPort()) {
        return *failure;
    }
    queue(dialHz, std::nullopt);
    return std::nullopt;
}

void PacedFrequencySetter::queue(std::int32_t frequencyHz, std::optional<SetAnswer> answer)
{
    // A set still waiting is replaced; its client is answered with this one.
    std::vector<SetAnswer> answers =
        m_waiting ? std::move(m_waiting->answers) : std::vector<SetAnswer>{};
    if (answer) {
        answers.push_back(std::move(*answer));
    }
    m_waiting = Frame{frequencyHz, std::move(answers), !answer};
    m_framesSentWhenWaiting = m_action.framesSent();
    step();
}

void PacedFrequencySetter::settle(Frame& frame, int error)
{
    answerAll(frame.answers, error);
    if (frame.tuned && error != RigError::kOk) {
        emit tuningLost();
    }
}

std::int64_t PacedFrequencySetter::frequency() const
{
    if (m_waiting) {
        return m_waiting->frequencyHz;
    }
    if (m_leaving) {
        return m_leaving->frequencyHz;
    }
    if (m_action.framesSent() != m_framesSentWhenKnown) {
        return m_action.lastSent().value_or(0); // the Set button's, newer
    }
    if (m_onTheLine) {
        return *m_onTheLine;
    }
    // Never 0 for "nothing yet": clients take 0 for a rig that does not answer.
    return m_earlier ? m_earlier().value_or(0) : 0;
}

std::pair<std::int64_t, std::int64_t> PacedFrequencySetter::frequencyRange() const
{
    const DialRange range = dialRange(m_action.setup());
    return {range.lowestHz, range.highestHz};
}

void PacedFrequencySetter::step()
{
    if (m_leaving) {
        checkWritten();
    }
    if (!m_leaving && m_waiting && Clock::now() >= m_lineFreeAt) {
        writeWaiting();
    }
    scheduleStep();
}

void PacedFrequencySetter::checkWritten()
{
    if (!m_action.portIsOpen()) {
        fail(RigError::kIo); // the device went away with the frame
        return;
    }
    if (m_action.queuedBytes() == 0) {
        Frame frame = std::move(*m_leaving);
        m_leaving.reset();
        // Everything written has left: this frame, or one the Set button
        // wrote after it.
        m_onTheLine = m_action.lastSent();
        m_framesSentWhenKnown = m_action.framesSent();
        answerAll(frame.answers, RigError::kOk);
        if (frame.tuned) {
            emit tunedFrequencySent(frame.frequencyHz);
        } else {
            emit frequencySent(frame.frequencyHz);
        }
        return;
    }
    if (Clock::now() - m_writtenAt >= LinePacing::kStalledAfter) {
        // Nothing of it goes out later, when nobody expects it any more.
        m_action.dropUnsent();
        fail(RigError::kTimeout);
    }
}

void PacedFrequencySetter::writeWaiting()
{
    Frame frame = std::move(*m_waiting);
    m_waiting.reset();
    if (m_action.framesSent() != m_framesSentWhenWaiting) {
        // The Set button sent a newer frequency meanwhile: that is what the
        // client's set ended in.
        answerAll(frame.answers, RigError::kOk);
        return;
    }
    m_framesSentWhenKnown = m_action.framesSent();
    const SetOutcome outcome = m_action.send(frame.frequencyHz);
    if (!std::holds_alternative<FrameSent>(outcome)) {
        settle(frame, rigErrorOf(outcome));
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
}

void PacedFrequencySetter::fail(int error)
{
    std::optional<Frame> leaving = std::move(m_leaving);
    std::optional<Frame> waiting = std::move(m_waiting);
    m_leaving.reset();
    m_waiting.reset();
    m_framesSentWhenKnown = m_action.framesSent();
    if (leaving) {
        settle(*leaving, error);
    }
    if (waiting) {
        settle(*waiting, error);
    }
}

void PacedFrequencySetter::scheduleStep()
{
    if (!m_leaving && !m_waiting) {
        m_timer.stop();
        return;
    }
    const auto now = Clock::now();
    // A frame on its way is looked at often, so that its client hears at
    // once; a waiting one goes when the line is free.
    const auto due = m_leaving ? now + LinePacing::kLeavingCheck : m_lineFreeAt;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(due - now, Clock::duration{}));
    m_timer.start(wait);
}

#include "FrequencySweep.h"

#include "LinePacing.h"
#include "SetFrequencyAction.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

FrequencySweep::FrequencySweep(SetFrequencyAction& action, std::chrono::microseconds frameTime,
                               QObject* parent)
    : QObject(parent), m_action(action), m_frameTime(frameTime)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrequencySweep::sendNext);
}

std::optional<SetOutcome> FrequencySweep::start(const SweepSettings& settings)
{
    stop();
    std::int32_t ends[2] = {};
    for (int i = 0; i < 2; ++i) {
        const auto dial = m_action.settableDial(i == 0 ? settings.startHz : settings.stopHz);
        if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
            return *refused;
        }
        ends[i] = std::get<std::int32_t>(dial);
    }
    if (auto failure = m_action.openPort()) {
        return *failure;
    }
    m_settings = settings;
    m_interval = std::max(settings.dwell, m_frameTime);
    m_plan.emplace(ends[0], ends[1], std::max<std::int64_t>(1, std::llround(settings.stepHz)));
    m_index = 0;
    m_pass = 0;
    m_framesSentByUs = m_action.framesSent();
    m_nextDue = 0us;
    m_clock.start();
    sendNext();
    return std::nullopt;
}

void FrequencySweep::stop()
{
    if (isRunning()) {
        end(Ending::Stopped);
    }
}

void FrequencySweep::sendNext()
{
    if (!isRunning()) {
        return;
    }
    if (m_action.framesSent() != m_framesSentByUs) {
        end(Ending::Overtaken);
        return;
    }
    const auto now = std::chrono::microseconds(m_clock.nsecsElapsed() / 1000);
    if (!m_action.portIsOpen()) {
        end(Ending::LineNotTakingData);
        return;
    }
    if (m_action.queuedBytes() > 0) {
        // The frame before has not left yet.
        if (now - m_writtenAt >= LinePacing::kStalledAfter) {
            m_action.dropUnsent();
            end(Ending::LineNotTakingData);
            return;
        }
        m_timer.start(LinePacing::kLeavingCheck);
        return;
    }
    if (m_index == m_plan->count()) {
        ++m_pass;
        if (m_settings.repeat != 0 && m_pass >= m_settings.repeat) {
            end(Ending::Done); // the last frame has left
            return;
        }
        m_index = 0;
    }
    if (now < m_nextDue) {
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_nextDue - now));
        return;
    }
    const auto frequencyHz = static_cast<std::int32_t>(m_plan->frequencyAt(m_index));
    const SetOutcome outcome = m_action.send(frequencyHz);
    if (!std::holds_alternative<FrameSent>(outcome)) {
        end(Ending::PortLost, outcome);
        return;
    }
    m_framesSentByUs = m_action.framesSent();
    ++m_index;
    m_writtenAt = now;
    // From the schedule, so that timers firing late do not slow the sweep;
    // a sweep held up by the line starts its schedule afresh.
    m_nextDue =
        now - m_nextDue <= LinePacing::kTimerSlack ? m_nextDue + m_interval : now + m_interval;
    emit frameSent(frequencyHz, m_index, m_plan->count(), m_pass);
    m_timer.start(0ms);
}

void FrequencySweep::end(Ending ending, const SetOutcome& outcome)
{
    m_timer.stop();
    m_plan.reset();
    emit finished(ending, outcome);
}

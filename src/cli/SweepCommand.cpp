#include "SweepCommand.h"

#include "SerialPort.h"
#include "SetCommand.h"
#include "SetOutcomeText.h"
#include "SynthesizerLine.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;

// A frame not gone this long after it was written: the line takes nothing.
constexpr auto kLineStalledAfter = 1s;
// How often a written frame is looked at until it has left.
constexpr auto kLeavingCheck = 1ms;
constexpr int kProgressWidth = 30;

} // namespace

SweepCommand::SweepCommand(SerialPort& port, const Invocation::Sweep& sweep,
                           const SynthesizerSetup& setup, std::chrono::microseconds frameTime,
                           QTextStream& errors, bool showProgress)
    : m_port(port), m_sweep(sweep), m_interval(std::max(sweep.dwell, frameTime)), m_errors(errors),
      m_showProgress(showProgress)
{
    configureSynthesizerLine(m_port);
    m_action.setSetup(setup);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SweepCommand::sendNext);
}

std::optional<int> SweepCommand::start()
{
    // Both ends are settable, so every frequency between them is: nothing
    // goes out for a sweep that would stop halfway.
    std::int32_t ends[2] = {};
    for (int i = 0; i < 2; ++i) {
        const auto dial = m_action.settableDial(i == 0 ? m_sweep.startHz : m_sweep.stopHz);
        if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
            m_errors << QString::fromStdString(SetOutcomeText::refusal(*refused)) << Qt::endl;
            return SetCommandStatus::kRefusedInput;
        }
        ends[i] = std::get<std::int32_t>(dial);
    }
    m_plan.emplace(ends[0], ends[1], std::llround(m_sweep.stepHz));
    if (const auto failure = m_action.openPort()) {
        m_errors << QString::fromStdString(SetOutcomeText::refusal(*failure)) << Qt::endl;
        return SetCommandStatus::kPortFailure;
    }
    m_clock.start();
    sendNext();
    return std::nullopt;
}

void SweepCommand::sendNext()
{
    const auto now = std::chrono::microseconds(m_clock.nsecsElapsed() / 1000);
    if (m_action.queuedBytes() > 0 || !m_action.portIsOpen()) {
        // The frame before has not left yet.
        if (!m_action.portIsOpen() || now - m_writtenAt >= kLineStalledAfter) {
            m_action.dropUnsent();
            m_errors << QString::fromStdString(SetOutcomeText::lineNotTakingData(m_port.device()))
                     << Qt::endl;
            end(SetCommandStatus::kPortFailure);
            return;
        }
        m_timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(kLeavingCheck));
        return;
    }
    if (m_index == m_plan->count()) {
        ++m_pass;
        if (m_sweep.repeat != 0 && m_pass >= m_sweep.repeat) {
            end(SetCommandStatus::kSent); // the last frame has left
            return;
        }
        m_index = 0;
    }
    if (now < m_nextDue) {
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_nextDue - now));
        return;
    }
    const SetOutcome outcome =
        m_action.send(static_cast<std::int32_t>(m_plan->frequencyAt(m_index)));
    if (!std::holds_alternative<FrameSent>(outcome)) {
        m_errors << QString::fromStdString(SetOutcomeText::refusal(outcome)) << Qt::endl;
        end(SetCommandStatus::kPortFailure);
        return;
    }
    ++m_index;
    m_writtenAt = now;
    // From the schedule, so that timers firing late do not slow the sweep;
    // a sweep held up by the line starts its schedule afresh.
    m_nextDue = std::max(m_nextDue + m_interval, now + m_interval - 2ms);
    showProgress();
    m_timer.start(0ms);
}

void SweepCommand::showProgress()
{
    if (!m_showProgress) {
        return;
    }
    const double done = static_cast<double>(m_index) / static_cast<double>(m_plan->count());
    const int filled = static_cast<int>(done * kProgressWidth);
    const QString pass = m_sweep.repeat == 1 ? QString()
                         : m_sweep.repeat == 0
                             ? QStringLiteral(" %1回目").arg(m_pass + 1)
                             : QStringLiteral(" %1/%2回目").arg(m_pass + 1).arg(m_sweep.repeat);
    m_errors << "\r[" << QString(filled, QLatin1Char('#'))
             << QString(kProgressWidth - filled, QLatin1Char('.')) << "] "
             << QString::fromStdString(
                    SetOutcomeText::groupedHertz(m_plan->frequencyAt(m_index - 1)))
             << pass << "   ";
    m_errors.flush();
}

void SweepCommand::end(int status)
{
    if (m_showProgress) {
        m_errors << Qt::endl;
    }
    emit finished(status);
}

void SweepCommand::finish()
{
    m_timer.stop();
    if (m_port.PortOpen()) {
        m_action.deliver(); // the frame on its way, at most a second
        m_port.setPortOpen(false);
    }
}

/*
 * Runs a sweep as a command, translating its signals into a progress bar, messages and an exit
 * status. A sweep refused at the start returns its status at once; after that, frames redraw the
 * bar, a line failure is told by its own handler, and the ending decides the status sent with
 * finished. finish() then stops the sweep before the line is closed.
 */
#include "SweepCommand.h"

#include "GeneratorLineText.h"
#include "SetCommand.h"
#include "SetOutcomeText.h"
#include "Translations.h"

#include <QTextStream>

namespace {

constexpr int kProgressWidth = 30;

} // namespace

SweepCommand::SweepCommand(FrequencySweep& sweep, FrequencyLine& line,
                           const SweepSettings& settings, QTextStream& errors, bool showProgress)
    : m_sweep(sweep), m_line(line), m_settings(settings), m_errors(errors),
      m_showProgress(showProgress)
{
    connect(&m_sweep, &FrequencySweep::frameSent, this, &SweepCommand::showProgress);
    connect(&m_sweep, &FrequencySweep::finished, this, &SweepCommand::end);
    connect(&m_sweep, &FrequencySweep::lineFailed, this, &SweepCommand::tellLineFailure);
}

std::optional<int> SweepCommand::start()
{
    const auto refusal = m_sweep.start(m_settings);
    if (!refusal) {
        return std::nullopt;
    }
    m_errors << QString::fromStdString(refusalText(*refusal, m_line)) << Qt::endl;
    return refusalStatus(*refusal);
}

void SweepCommand::showProgress(std::int32_t frequencyHz, std::int64_t done, std::int64_t count,
                                int pass)
{
    if (!m_showProgress) {
        return;
    }
    // Widened to 64 bits by done before the division, which rounds down: 50 of 200 fills 30 * 50 /
    // 200 = 7 cells. The count must not be zero.
    const int filled = static_cast<int>(kProgressWidth * done / count);
    // A single pass shows no number and a repeat of 0 shows the pass without a total. Passes count
    // from 0, so the first of three reads 1/3.
    const QString passes =
        m_settings.repeat == 1 ? QString()
        : m_settings.repeat == 0
            ? translate("SweepCommand", " %1回目").arg(pass + 1)
            : translate("SweepCommand", " %1/%2回目").arg(pass + 1).arg(m_settings.repeat);
    // The carriage return redraws the bar in place, and the trailing blanks cover what a slightly
    // longer text left behind. With no line end to flush it, the stream is flushed by hand.
    m_errors << "\r[" << QString(filled, QLatin1Char('#'))
             << QString(kProgressWidth - filled, QLatin1Char('.')) << "] "
             << QString::fromStdString(SetOutcomeText::groupedHertz(frequencyHz)) << passes
             << "   ";
    m_errors.flush();
}

void SweepCommand::end(FrequencySweep::Ending ending, const SetOutcome& outcome)
{
    if (m_showProgress) {
        m_errors << Qt::endl;
    }
    using Ending = FrequencySweep::Ending;
    switch (ending) {
    case Ending::Done:
    case Ending::Stopped:
    // Being stopped or overtaken counts as success, just like running to the end.
    case Ending::Overtaken:
        emit finished(ExitStatus::kSent);
        return;
    case Ending::LineNotTakingData:
        m_errors << QString::fromStdString(SetOutcomeText::lineNotTakingData(m_line.lineDevice()))
                 << Qt::endl;
        break;
    case Ending::PortLost:
        m_errors << QString::fromStdString(refusalText(outcome, m_line)) << Qt::endl;
        emit finished(refusalStatus(outcome));
        return;
    case Ending::LineFailed:
        break; // told by tellLineFailure
    }
    emit finished(ExitStatus::kPortFailure);
}

void SweepCommand::tellLineFailure(const GeneratorFate& fate)
{
    if (const auto text = GeneratorLineText::lineFailure(fate)) {
        if (m_showProgress) {
            m_errors << Qt::endl;
        }
        m_errors << QString::fromStdString(*text) << Qt::endl;
    }
}

void SweepCommand::finish()
{
    // A termination signal can end the event loop in mid-sweep, so the sweep may still be running
    // here.
    m_sweep.stop();
}

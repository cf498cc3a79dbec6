#pragma once

#include "CommandLine.h"
#include "FrequencySweep.h"
#include "PortCommand.h"

#include <optional>

class QTextStream;

// orlend --sweep: the sweep on the machine's port, a progress bar on a
// terminal, and the exit status of --set. The line is left at the last
// frequency sent.
class SweepCommand final : public PortCommand
{
    Q_OBJECT

public:
    // line: the one the sweep is on, whose device a stalled line is told of
    // and whose range a refusal.
    SweepCommand(FrequencySweep& sweep, FrequencyLine& line, const SweepSettings& settings,
                 QTextStream& errors, bool showProgress);

    std::optional<int> start() override;
    void finish() override;

private:
    void showProgress(std::int32_t frequencyHz, std::int64_t done, std::int64_t count, int pass);
    void end(FrequencySweep::Ending ending, const SetOutcome& outcome);
    void tellLineFailure(const GeneratorFate& fate);

    FrequencySweep& m_sweep;
    FrequencyLine& m_line;
    SweepSettings m_settings;
    QTextStream& m_errors;
    bool m_showProgress;
};

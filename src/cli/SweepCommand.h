#pragma once

#include "CommandLine.h"
#include "FrequencySweep.h"
#include "SetFrequencyAction.h"

#include <QObject>

#include <chrono>
#include <optional>

class QTextStream;
class SerialPort;
struct SynthesizerSetup;

// orlend --sweep: the sweep on the machine's port, a progress bar on a
// terminal, and the exit status of --set. The line is left at the last
// frequency sent.
class SweepCommand final : public QObject
{
    Q_OBJECT

public:
    SweepCommand(SerialPort& port, const SweepSettings& sweep, const SynthesizerSetup& setup,
                 std::chrono::microseconds frameTime, QTextStream& errors, bool showProgress);

    // The exit status when the sweep cannot start (told on errors).
    std::optional<int> start();
    // Once the event loop has ended (the sweep done, or a signal): the frame
    // on its way is let leave, the port closed.
    void finish();

signals:
    // The exit status; the caller ends the event loop with it.
    void finished(int status);

private:
    void showProgress(std::int32_t frequencyHz, std::int64_t done, std::int64_t count, int pass);
    void end(FrequencySweep::Ending ending, const SetOutcome& outcome);

    SerialPort& m_port;
    SetFrequencyAction m_action{m_port};
    SweepSettings m_settings;
    FrequencySweep m_sweep;
    QTextStream& m_errors;
    bool m_showProgress;
};

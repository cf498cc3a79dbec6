#pragma once

#include "CommandLine.h"
#include "SetFrequencyAction.h"
#include "SweepPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QTextStream;
class SerialPort;
struct SynthesizerSetup;

// orlend --sweep: a frame per frequency from START to STOP, each held for
// the dwell, paced by the line: a frame goes only once the one before has
// left the port, and never sooner than a frame time after it. The line is
// left at the last frequency sent.
class SweepCommand final : public QObject
{
    Q_OBJECT

public:
    SweepCommand(SerialPort& port, const Invocation::Sweep& sweep, const SynthesizerSetup& setup,
                 std::chrono::microseconds frameTime, QTextStream& errors, bool showProgress);

    // Checks both ends, opens the port and sends the first frame; the exit
    // status when the sweep cannot start (told on errors).
    std::optional<int> start();
    // Once the event loop has ended (the sweep done, or a signal): the frame
    // on its way is let leave, the port closed.
    void finish();

signals:
    // The exit status; the caller ends the event loop with it.
    void finished(int status);

private:
    void sendNext();
    void showProgress();
    void end(int status);

    SerialPort& m_port;
    SetFrequencyAction m_action{m_port};
    Invocation::Sweep m_sweep;
    std::optional<SweepPlan> m_plan;
    std::chrono::microseconds m_interval;
    QTextStream& m_errors;
    bool m_showProgress;
    std::int64_t m_index = 0; // of the next frame within the pass
    int m_pass = 0;
    QElapsedTimer m_clock;
    std::chrono::microseconds m_nextDue{0};
    std::chrono::microseconds m_writtenAt{0};
    QTimer m_timer;
};

#pragma once

#include "SetOutcome.h"
#include "SweepPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>

class SetFrequencyAction;

// A sweep on the road to the synthesizer: a frame per frequency from start
// to stop, each held for the dwell, paced by the line (a frame goes only
// once the one before has left the port, and never sooner than a frame time
// after it). A frame from anyone else (the Set button, a remote client)
// ends it: the newest frequency asked for is the one on the line.
class FrequencySweep final : public QObject
{
    Q_OBJECT

public:
    enum class Ending
    {
        Done,              // every pass, the last frame has left the port
        Stopped,           // stop()
        Overtaken,         // another caller put a frame on the line
        LineNotTakingData, // a frame had not left a second after it was written
        PortLost,          // a frame could not be written
    };

    FrequencySweep(SetFrequencyAction& action, std::chrono::microseconds frameTime,
                   QObject* parent = nullptr);

    // Checks both ends (every frequency between them is then settable),
    // opens the port and sends the first frame; what refused it otherwise.
    std::optional<SetOutcome> start(const SweepSettings& settings);
    // Ends it at once; a frame on its way still leaves.
    void stop();
    bool isRunning() const { return m_plan.has_value(); }

signals:
    // frequencyHz was written: the done-th of count in this pass.
    void frameSent(std::int32_t frequencyHz, std::int64_t done, std::int64_t count, int pass);
    // The outcome that ended a failed write, for PortLost.
    void finished(FrequencySweep::Ending ending, const SetOutcome& outcome);

private:
    void sendNext();
    void end(Ending ending, const SetOutcome& outcome = FrameSent{});

    SetFrequencyAction& m_action;
    std::chrono::microseconds m_frameTime;
    SweepSettings m_settings;
    std::chrono::microseconds m_interval{};
    std::optional<SweepPlan> m_plan;
    std::int64_t m_index = 0; // of the next frame within the pass
    int m_pass = 0;
    std::uint64_t m_framesSentByUs = 0;
    QElapsedTimer m_clock;
    std::chrono::microseconds m_nextDue{0};
    std::chrono::microseconds m_writtenAt{0};
    QTimer m_timer;
};

#pragma once

#include "FrequencyLine.h"
#include "SetOutcome.h"
#include "SweepPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>

// A sweep through the line: a frequency per step from start to stop, each
// held for the dwell once written, the next asked for only once the one
// before has left the port (the DDS's frame) or the generator holds it. A frequency from anyone
// else (the Set button, a remote client) ends it: the newest frequency asked for is the one on the
// line.
class FrequencySweep final : public QObject
{
    Q_OBJECT

public:
    enum class Ending
    {
        Done,              // every pass, the last frame has left the port
        Stopped,           // stop()
        Overtaken,         // another caller asked for a frequency
        LineNotTakingData, // a frame had not left a second after it was written
        PortLost,          // a frame could not be written
        LineFailed,        // a generator did not answer as it should (lineFailed)
    };

    explicit FrequencySweep(FrequencyLine& line, QObject* parent = nullptr);

    // Checks both ends (every frequency between them is then settable) and
    // sends the first frame, opening the port; what refused it otherwise
    // (finished is then not emitted).
    std::optional<SetOutcome> start(const SweepSettings& settings);
    // Ends it at once; a frame on its way still leaves.
    void stop();
    bool isRunning() const { return m_plan.has_value(); }

signals:
    // frequencyHz was written: the done-th of count in this pass.
    void frameSent(std::int32_t frequencyHz, std::int64_t done, std::int64_t count, int pass);
    // The outcome that ended a failed write, for PortLost.
    void finished(FrequencySweep::Ending ending, const SetOutcome& outcome);
    // What a generator answered, or did not, that ends the sweep: told just
    // before finished(LineFailed).
    void lineFailed(const GeneratorFate& fate);

private:
    void sendNext();
    void onFate(const FrameFate& fate, std::int32_t ownHz);
    void onSettingFate(const GeneratorFate& fate);
    void end(Ending ending, const SetOutcome& outcome = FrameSent{});
    std::chrono::microseconds now() const;

    FrequencyLine& m_line;
    SweepSettings m_settings;
    std::optional<SweepPlan> m_plan;
    std::int64_t m_index = 0; // of the next frame within the pass
    int m_pass = 0;
    // Which run a frame's fate belongs to: one of an ended run is ignored.
    std::uint64_t m_run = 0;
    // The line's count of submissions right after our latest frame: any
    // other means another caller asked for a frequency.
    std::uint64_t m_submissionsAtOwnFrame = 0;
    bool m_starting = false;
    std::optional<SetOutcome> m_refusedAtStart;
    QElapsedTimer m_clock;
    std::chrono::microseconds m_nextDue{0};
    QTimer m_timer;
};

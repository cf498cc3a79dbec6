#pragma once

#include "RigctlTarget.h"
#include "SetOutcome.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class SetFrequencyAction;

// Remote sets on the road to the synthesizer, paced by the line's own rate:
// a frame takes 8.33 ms at 9600 bit/s, and the driver's buffer would take
// seconds of frames long before they are on the wire. So one frame goes out
// per frame time, and only once the one before it has left the port; a set
// that comes sooner waits, and a newer one replaces it. Stale frequencies
// are dropped, and the last frequency set is the last one put on the line.
//
// A set is answered once its frame, or the newer frame that replaced it, has
// left the port; a line that takes nothing for a second gets its frames
// dropped and the sets waiting on it answered with a time-out.
class PacedFrequencySetter final : public QObject, public RigctlTarget
{
    Q_OBJECT

public:
    PacedFrequencySetter(SetFrequencyAction& action, std::chrono::microseconds frameTime,
                         QObject* parent = nullptr);

    // The frame time of the synthesizer's line settings.
    static std::chrono::microseconds synthesizerFrameTime();

    // What frequency() answers before any frame of this run has left: the
    // frequency last put on this port's line in an earlier run, or the
    // window's. Nothing: 0.
    using EarlierFrequency = std::function<std::optional<std::int32_t>()>;
    void setEarlierFrequency(EarlierFrequency earlier) { m_earlier = std::move(earlier); }

    void setFrequency(double hertz, SetAnswer answer) override;
    // A dial the window tunes to as the user turns it: paced as remote sets
    // are, the newest replacing one waiting. What refuses it at once comes
    // back (the port cannot open, the synthesizer cannot output it).
    std::optional<SetOutcome> tune(std::int32_t dialHz);
    std::int64_t frequency() const override;
    // The dial range the synthesizer's setup allows.
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override;
    RigMode mode() const override { return m_mode; }
    void setMode(const RigMode& mode) override { m_mode = mode; }

signals:
    // A remote frequency has left the port for the synthesizer.
    void frequencySent(std::int32_t frequencyHz);
    // A tuned frequency has left the port.
    void tunedFrequencySent(std::int32_t frequencyHz);
    // A tuned frequency did not reach the line: it took nothing for a
    // second, or the port went.
    void tuningLost();

private:
    struct Frame
    {
        std::int32_t frequencyHz;
        std::vector<SetAnswer> answers;
        bool tuned = false; // by the window, not a remote client
    };

    void queue(std::int32_t frequencyHz, std::optional<SetAnswer> answer);
    void settle(Frame& frame, int error);
    void step();
    void writeWaiting();
    void checkWritten();
    void fail(int error);
    void scheduleStep();

    SetFrequencyAction& m_action;
    std::chrono::microseconds m_frameTime;
    std::chrono::steady_clock::time_point m_lineFreeAt{};
    // Set, not yet written.
    std::optional<Frame> m_waiting;
    // The action's frame count when m_waiting was set: a frame sent since
    // by another caller (the Set button) is newer, and m_waiting is dropped.
    std::uint64_t m_framesSentWhenWaiting = 0;
    // Written, not yet left the port.
    std::optional<Frame> m_leaving;
    std::chrono::steady_clock::time_point m_writtenAt{};
    // What is known to be on the line: the last remote frame that left, as
    // long as no other caller has written since.
    std::optional<std::int32_t> m_onTheLine;
    std::uint64_t m_framesSentWhenKnown = 0;
    EarlierFrequency m_earlier;
    RigMode m_mode;
    QTimer m_timer;
};

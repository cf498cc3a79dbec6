#pragma once

#include "FrameFate.h"
#include "FrequencyLine.h"
#include "ListenerNews.h"
#include "SetOutcome.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SetFrequencyAction;

// Everyone who puts a frame on the synthesizer's line does it here: the Set
// button, live tuning, remote clients, sweeps and the command line. A frame
// takes 8.33 ms at 9600 bit/s, and the driver's buffer would take seconds of
// frames long before they are on the wire. So one frame is written at a time,
// only once the one before has left the port and never sooner than a frame
// time after it; the newest frequency asked for meanwhile replaces any that
// waits, so that the line follows its callers within a frame or two. A frame
// that has not left a second after it was written is dropped (nothing of it
// may go out later, when nobody expects it), with whatever waited behind it.
// Each caller hears what became of its own frame, or of the newer one that
// replaced it.
//
// Listeners are told after the pacer's own step: the step is over and the
// next one scheduled before the first of them is called, so a listener may
// take as long as it likes (submit again, run a nested event loop) and the
// line goes on meanwhile. Listeners are told in the order their news came;
// while one of them runs a nested event loop, the others are told from that
// loop, not after it.
class FramePacer final : public QObject, public FrequencyLine
{
    Q_OBJECT

public:
    struct Listener
    {
        // The frame carrying the caller's frequency (or a newer one) was
        // written to the port.
        std::function<void(const FrameSent&)> written;
        // Exactly once, unless the pacer is gone first.
        std::function<void(const FrameFate&)> done;
    };

    FramePacer(SetFrequencyAction& action, std::chrono::microseconds frameTime,
               QObject* parent = nullptr);

    // The frame time of the synthesizer's line settings.
    static std::chrono::microseconds synthesizerFrameTime();

    // Queues a dial, after checking that the synthesizer can output it and
    // that the port is open (opening it if need be); what refused it comes
    // back at once and the listener is never called.
    std::optional<SetOutcome> submit(std::int32_t dialHz, Listener listener);

    // The newest dial asked for that has not failed: waiting, on its way or
    // the last that left the port. Nothing before the first frame.
    std::optional<std::int32_t> latestFrequency() const;
    // How many frames have been submitted, so that a caller can tell whether
    // another caller has asked for a frequency since its own.
    std::uint64_t submissions() const override { return m_submissions; }
    // Whether a frame waits or is on its way.
    bool busy() const { return m_waiting.has_value() || m_leaving.has_value(); }

    SetFrequencyAction& action() { return m_action; }

    // The pacer as every caller's line: whole hertz of the dial, each
    // frame's fate as it is told above.
    LineRange frequencyRange() const override;
    std::variant<std::int64_t, OutOfRange> settable(std::int64_t microhertz) const override;
    std::optional<SetOutcome> setFrequency(std::int64_t microhertz,
                                           FrequencyLine::Listener listener) override;
    std::optional<std::int64_t> latestMicrohertz() const override;
    std::string lineDevice() const override;

private:
    struct Frame
    {
        std::int32_t frequencyHz;
        std::vector<Listener> listeners;
        // Once written: the device it went to.
        std::string device;
    };

    void step();
    void checkLeaving();
    void writeWaiting();
    void leave();
    void fail(FrameFate fate);
    void scheduleStep();
    void tell(std::vector<Listener> listeners, const FrameFate& fate);

    SetFrequencyAction& m_action;
    std::chrono::microseconds m_frameTime;
    std::chrono::steady_clock::time_point m_lineFreeAt{};
    // Asked for, not yet written.
    std::optional<Frame> m_waiting;
    // Written, not yet left the port.
    std::optional<Frame> m_leaving;
    std::chrono::steady_clock::time_point m_writtenAt{};
    std::optional<std::int32_t> m_lastLeft;
    std::uint64_t m_submissions = 0;
    std::uint64_t m_stalls = 0;
    ListenerNews m_news{*this};
    QTimer m_timer;
};

#pragma once

#include "RigctlTarget.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>

class SetFrequencyAction;

// Remote sets on the road to the synthesizer, paced by the line's own rate:
// a frame takes 8.33 ms at 9600 bit/s, and the driver's buffer would take
// seconds of frames long before they are on the wire. So one frame goes out
// per frame time; a set that comes sooner waits, and a newer one replaces it.
// At most one frame waits behind the one on the line, stale frequencies are
// dropped, and the last frequency set is the last one put on the line.
class PacedFrequencySetter final : public QObject, public RigctlTarget
{
    Q_OBJECT

public:
    PacedFrequencySetter(SetFrequencyAction& action, std::chrono::microseconds frameTime,
                         QObject* parent = nullptr);

    // The frame time of the synthesizer's line settings.
    static std::chrono::microseconds synthesizerFrameTime();

    int setFrequency(double hertz) override;
    std::int64_t frequency() const override;

signals:
    // A remote frequency went to the line.
    void frequencySent(std::int32_t frequencyHz);

private:
    void sendWaiting();

    SetFrequencyAction& m_action;
    std::chrono::microseconds m_frameTime;
    std::chrono::steady_clock::time_point m_lineFreeAt{};
    std::optional<std::int32_t> m_waiting;
    // The action's frame count when m_waiting was set: a frame sent since
    // by another caller (the Set button) is newer, and m_waiting is dropped.
    std::uint64_t m_framesSentWhenWaiting = 0;
    QTimer m_timer;
};

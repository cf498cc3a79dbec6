#pragma once

#include "RigctlTarget.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class FramePacer;

// Remote control's sets on the line's one road: each answered once its
// frame, or the newer one that replaced it, has left the port, or with why
// it did not reach the line.
class RigctlLineTarget final : public QObject, public RigctlTarget
{
    Q_OBJECT

public:
    explicit RigctlLineTarget(FramePacer& pacer, QObject* parent = nullptr);

    // What frequency() answers before any frame of this run: the frequency
    // last put on this port's line in an earlier run, or the window's.
    // Nothing: 0.
    using EarlierFrequency = std::function<std::optional<std::int32_t>()>;
    void setEarlierFrequency(EarlierFrequency earlier) { m_earlier = std::move(earlier); }

    void setFrequency(std::int64_t hertz, SetAnswer answer) override;
    std::int64_t frequency() const override;
    // The dial range the synthesizer's setup allows.
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override;
    RigMode mode() const override { return m_mode; }
    void setMode(const RigMode& mode) override { m_mode = mode; }

signals:
    // A remote client's frequency has left the port for the synthesizer.
    void frequencySent(std::int32_t frequencyHz);

private:
    FramePacer& m_pacer;
    EarlierFrequency m_earlier;
    RigMode m_mode;
};

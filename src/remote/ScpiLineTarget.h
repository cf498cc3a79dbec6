#pragma once

#include "FrequencySweep.h"
#include "ScpiTarget.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class FramePacer;

// SCPI's frequencies and sweeps on the line's one road: each told once its
// frame, or the newer one that replaced it, has left the port, or why it
// did not reach the line.
class ScpiLineTarget final : public QObject, public ScpiTarget
{
    Q_OBJECT

public:
    explicit ScpiLineTarget(FramePacer& pacer, QObject* parent = nullptr);

    // What frequency() answers before any frame of this run: the frequency
    // last put on this port's line in an earlier run, or the window's.
    using EarlierFrequency = std::function<std::optional<std::int32_t>()>;
    void setEarlierFrequency(EarlierFrequency earlier) { m_earlier = std::move(earlier); }

    void setFrequency(std::int64_t hertz, Done done) override;
    std::int64_t frequency() const override;
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override;
    void startSweep(const SweepSettings& settings, Done done) override;
    void stopSweep() override;
    bool sweeping() const override { return m_sweep.isRunning(); }

signals:
    // A client's frequency, or a frame of its sweep, has been put on the
    // line for the synthesizer.
    void frequencySent(std::int32_t frequencyHz);

private:
    void onSweepFinished(FrequencySweep::Ending ending, const SetOutcome& outcome);

    FramePacer& m_pacer;
    FrequencySweep m_sweep;
    Done m_sweepDone;
    EarlierFrequency m_earlier;
};

#pragma once

#include "FrequencyLine.h"
#include "FrequencySweep.h"
#include "RigctlTarget.h"
#include "ScpiTarget.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Remote clients' frequencies and sweeps through the line, for both
// protocols: each told once its frame, or the newer one that replaced it,
// has left the port (or the generator holds it), or why it did not reach
// the line, in its protocol's own terms (a rigctl error number, an SCPI
// outcome naming the port). On a generator, SCPI's frequencies go at its
// resolution, and its channel's further settings through its driver, each
// told once the unit holds it, what it holds kept to be told back.
class LineTarget final : public QObject, public RigctlTarget, public ScpiTarget
{
    Q_OBJECT

public:
    explicit LineTarget(FrequencyLine& line, QObject* parent = nullptr);

    // What frequency() answers before any frame of this run: the frequency
    // last put on this port's line in an earlier run, or the window's.
    // Nothing: 0.
    using EarlierFrequency = std::function<std::optional<std::int32_t>()>;
    void setEarlierFrequency(EarlierFrequency earlier) { m_earlier = std::move(earlier); }

    void setFrequency(std::int64_t hertz, SetAnswer answer) override;
    void setFrequency(std::int64_t hertz, Done done) override;
    std::int64_t frequency() const override;
    // The dial range the synthesizer's setup allows, or the generator's
    // model's, in whole hertz.
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override;

    RigMode mode() const override { return m_mode; }
    void setMode(const RigMode& mode) override { m_mode = mode; }

    void startSweep(const SweepSettings& settings, Done done) override;
    void stopSweep() override;
    bool sweeping() const override { return m_sweep.isRunning(); }

    int frequencyResolutionPowerOfTen() const override;
    void setFrequencyMicrohertz(std::int64_t microhertz, Done done) override;
    std::int64_t frequencyMicrohertz() const override;
    std::optional<ScpiChannelRange> channelRange(ScpiChannelSetting setting) const override;
    std::optional<std::int64_t> channelValue(ScpiChannelSetting setting) const override;
    void setChannel(ScpiChannelSetting setting, std::int64_t value, Done done) override;
    void readBack(Done done) override;

signals:
    // A client's frequency, or a frame of its sweep, has left the port for
    // the synthesizer.
    void frequencySent(std::int32_t frequencyHz);
    // What became of a client's frequency, told after the client has been:
    // for whoever tells the operator of the line.
    void lineFate(const LineFate& fate);

private:
    // Puts a frequency on the line; told exactly once, at once when
    // refused.
    void put(std::int64_t microhertz, std::function<void(const LineFate&)> told);
    void onSweepFinished(FrequencySweep::Ending ending, const SetOutcome& outcome);
    // What the generator told of a setting: kept when it holds a value of
    // the channel's.
    void heard(GeneratorSetting setting, const GeneratorFate& fate);

    FrequencyLine& m_line;
    FrequencySweep m_sweep;
    Done m_sweepDone;
    EarlierFrequency m_earlier;
    // What the generator did that ended the client's sweep, in words.
    std::string m_sweepFailure;
    RigMode m_mode;
    // What the generator last read back of each channel setting.
    std::map<ScpiChannelSetting, std::int64_t> m_held;
};

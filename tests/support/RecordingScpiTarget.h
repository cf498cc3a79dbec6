#pragma once

#include "ScpiTarget.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The synthesizer as a SCPI conversation reaches it, for the tests of what
// reads SCPI: records the frequencies it is given and answers each set at
// once, or when the test says so, or as a line that fails; it sweeps
// nothing. Given channel ranges, it is a generator instead, of micro-hertz
// steps: it records every value put on the line, frequencies (in
// micro-hertz) and channel settings, in order, and holds each channel
// setting it answered; asked to read back, it holds what the device was
// given to hold (onTheDevice).
struct RecordingScpiTarget final : ScpiTarget
{
    // One value put on the line: a frequency in micro-hertz (no setting), or
    // a channel's.
    struct Put
    {
        std::optional<ScpiChannelSetting> setting;
        std::int64_t value;
        bool operator==(const Put&) const = default;
    };

    std::vector<std::int64_t> sets;
    std::vector<Put> line;
    bool answerLater = false;
    bool lineFails = false;
    std::vector<Done> unanswered;
    std::map<ScpiChannelSetting, ScpiChannelRange> channel;
    std::map<ScpiChannelSetting, std::int64_t> held;
    int resolution = 0;
    std::map<ScpiChannelSetting, std::int64_t> onTheDevice;
    int readBacks = 0;

    // A generator of 0 to 60 MHz, 0.001 to 20 V peak to peak, ±10 V offset.
    static RecordingScpiTarget generator()
    {
        RecordingScpiTarget target;
        target.resolution = -6;
        target.channel = {
            {ScpiChannelSetting::Amplitude, {1'000, 20'000'000}},
            {ScpiChannelSetting::Offset, {-10'000'000, 10'000'000}},
            {ScpiChannelSetting::Output, {0, 1}},
            {ScpiChannelSetting::Waveform, {0, 0}},
        };
        return target;
    }

    void setFrequency(std::int64_t hertz, Done done) override
    {
        setFrequencyMicrohertz(hertz * 1'000'000, std::move(done));
    }
    void setFrequencyMicrohertz(std::int64_t microhertz, Done done) override
    {
        sets.push_back(microhertz / 1'000'000);
        line.push_back({std::nullopt, microhertz});
        m_microhertz = microhertz;
        answer(std::move(done));
    }
    std::int64_t frequency() const override { return sets.empty() ? 0 : sets.back(); }
    std::int64_t frequencyMicrohertz() const override { return m_microhertz; }
    int frequencyResolutionPowerOfTen() const override { return resolution; }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override
    {
        return channel.empty() ? std::pair<std::int64_t, std::int64_t>{0, 16'777'215}
                               : std::pair<std::int64_t, std::int64_t>{0, 60'000'000};
    }
    void startSweep(const SweepSettings&, Done) override {}
    void stopSweep() override {}
    bool sweeping() const override { return false; }

    std::optional<ScpiChannelRange> channelRange(ScpiChannelSetting setting) const override
    {
        const auto found = channel.find(setting);
        return found == channel.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::int64_t> channelValue(ScpiChannelSetting setting) const override
    {
        const auto found = held.find(setting);
        return found == held.end() ? std::nullopt : std::optional(found->second);
    }
    void setChannel(ScpiChannelSetting setting, std::int64_t value, Done done) override
    {
        line.push_back({setting, value});
        if (!lineFails && !answerLater) {
            held[setting] = value;
        }
        answer(std::move(done));
    }

    void readBack(Done done) override
    {
        ++readBacks;
        if (!lineFails && !answerLater) {
            for (const auto& [setting, value] : onTheDevice) {
                held[setting] = value;
            }
        }
        answer(std::move(done));
    }

private:
    std::int64_t m_microhertz = 0;

    void answer(Done done)
    {
        if (lineFails) {
            done(ScpiLineFault{"the port went away"});
        } else if (answerLater) {
            unanswered.push_back(std::move(done));
        } else {
            done(ScpiReachedLine{});
        }
    }
};

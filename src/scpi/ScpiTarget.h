#pragma once

#include "SweepPlan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// The frame, or the sweep's last, left the port.
struct ScpiReachedLine
{
};
// The frequency is not one the line can output after all: the
// synthesizer's setup changed under the client, or the generator, once it
// told its model, does not reach it. Nothing was sent. What the error queue
// says of it.
struct ScpiNotSettable
{
    std::string what = "not settable with the synthesizer's setup";
};
// The line did not take it: what happened, naming the port.
struct ScpiLineFault
{
    std::string what;
};
using ScpiLineOutcome = std::variant<ScpiReachedLine, ScpiNotSettable, ScpiLineFault>;

// What a generator on the line sets on its channel beside the frequency:
// the amplitude (peak to peak) and the offset in micro-volts, the output 1
// on and 0 off, the waveform 0 for a sine, the one it is set to here.
enum class ScpiChannelSetting
{
    Amplitude,
    Offset,
    Output,
    Waveform,
};

// The values a channel setting may take, both ends included.
struct ScpiChannelRange
{
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
};

// What SCPI clients can do to the synthesizer, or to a generator.
class ScpiTarget
{
public:
    virtual ~ScpiTarget() = default;
    using Done = std::function<void(const ScpiLineOutcome&)>;

    // Puts a dial frequency on the line; done is called exactly once, at
    // once when it is refused, otherwise once its frame, or a newer one,
    // has left the port or failed to.
    virtual void setFrequency(std::int64_t hertz, Done done) = 0;
    // The frequency on the line, by any caller.
    virtual std::int64_t frequency() const = 0;
    // The lowest and highest dial the setup allows.
    virtual std::pair<std::int64_t, std::int64_t> frequencyRange() const = 0;

    // Starts a sweep; done is called exactly once, when it ends: done,
    // stopped, or overtaken by another caller's frequency (all reached the
    // line), or failed.
    virtual void startSweep(const SweepSettings& settings, Done done) = 0;
    virtual void stopSweep() = 0;
    virtual bool sweeping() const = 0;

    // The frequency finer than the hertz, for a line that sets it so (a
    // generator); a line of whole hertz (the DDS) has these defaults.
    // Its step, as a power of ten of a hertz (0: whole hertz; -6: 1 µHz).
    virtual int frequencyResolutionPowerOfTen() const { return 0; }
    // As setFrequency(), in micro-hertz, a whole number of steps.
    virtual void setFrequencyMicrohertz(std::int64_t microhertz, Done done)
    {
        setFrequency(microhertz / 1'000'000, std::move(done));
    }
    // As frequency(), in micro-hertz.
    virtual std::int64_t frequencyMicrohertz() const { return frequency() * 1'000'000; }

    // The channel's further settings, where the line has them: a line with
    // a frequency alone (the DDS) has none, as these defaults say.
    // What the setting may be; nothing where the line has it not.
    virtual std::optional<ScpiChannelRange> channelRange(ScpiChannelSetting) const
    {
        return std::nullopt;
    }
    // What the device holds, as it last acknowledged and read it back;
    // nothing before that.
    virtual std::optional<std::int64_t> channelValue(ScpiChannelSetting) const
    {
        return std::nullopt;
    }
    // Puts a value within its range on the line; done exactly once, as a
    // frequency's: once the device has acknowledged it, or the line failed.
    virtual void setChannel(ScpiChannelSetting, std::int64_t, Done done)
    {
        done(ScpiNotSettable{});
    }
    // Asks the device what it holds of the frequency and the channel's
    // settings, so that what is told next is its own; done exactly once,
    // when it has told or the line failed. A line that cannot be asked (the
    // DDS, which only listens) is done at once.
    virtual void readBack(Done done) { done(ScpiReachedLine{}); }
};

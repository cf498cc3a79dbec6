#pragma once

#include "FrameFate.h"
#include "GeneratorFate.h"
#include "SetOutcome.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

class GeneratorDriver;

// What a set of the frequency came to on the device the line has, in that
// device's own terms: the DDS's frame (its dial, and what the wire carries),
// or a generator's setting (what the unit was sent, and what it holds).
using LineWritten = std::variant<FrameSent, GeneratorWritten>;
using LineFate = std::variant<FrameFate, GeneratorFate>;

// The frequencies the line can set, in micro-hertz, and its step as a power
// of ten of a hertz: the DDS setup's dial range at 1 Hz (0), a generator's
// model's range at its resolution (-6 for FeelTech's micro-hertz).
struct LineRange
{
    std::int64_t lowestMicrohertz = 0;
    std::int64_t highestMicrohertz = 0;
    int resolutionPowerOfTen = 0;
};

inline constexpr std::int64_t kMicrohertzPerHertz = 1'000'000;

// Whole hertz in micro-hertz; what lies beyond a number's reach is kept far
// out of every range rather than wrapped.
std::int64_t microhertzOf(std::int64_t hertz);

// Every caller that sets the frequency (the window, --set, --sweep, the
// sweep, the servers' target) does it here, whichever device is on the line:
// the DDS's frame pacer, or a generator's driver. Each caller hears what the
// device took: for the DDS the frame that left the port, for a generator
// what the unit holds, at its resolution.
class FrequencyLine
{
public:
    struct Listener
    {
        // The set carrying the caller's frequency (or a newer one) was
        // written to the port.
        std::function<void(const LineWritten&)> written;
        // Exactly once, unless the line is gone first.
        std::function<void(const LineFate&)> done;
    };

    virtual ~FrequencyLine() = default;

    virtual LineRange frequencyRange() const = 0;
    // A frequency as the line would set it, rounded to its step (halves to
    // even, as the program rounds to the hertz), or why it cannot: out of
    // the range (whose limit frequencyRange() tells).
    virtual std::variant<std::int64_t, OutOfRange> settable(std::int64_t microhertz) const = 0;
    // Queues a frequency, rounded as settable() says, opening the port if
    // need be; what refused it comes back at once and the listener is never
    // called. Refusals are the DDS's words for them on every line: out of
    // range, the port not opened, its queue full.
    virtual std::optional<SetOutcome> setFrequency(std::int64_t microhertz, Listener listener) = 0;
    // The newest frequency asked for that has not failed, as the line sets
    // it. Nothing before the first.
    virtual std::optional<std::int64_t> latestMicrohertz() const = 0;
    // How many sets have been asked for, so that a caller can tell whether
    // another caller has asked for one since its own.
    virtual std::uint64_t submissions() const = 0;
    // The device in use, as the user named it.
    virtual std::string lineDevice() const = 0;
    // The generator's further settings (amplitude, offset, output) where the
    // line has them; the DDS has none.
    virtual GeneratorDriver* generator() { return nullptr; }

protected:
    FrequencyLine() = default;
    FrequencyLine(const FrequencyLine&) = default;
    FrequencyLine& operator=(const FrequencyLine&) = default;
};

// What the device took, in micro-hertz, where the set came to that: the
// dial whose frame left the port, or what the generator holds.
std::optional<std::int64_t> takenMicrohertz(const LineFate& fate);

// A generator's refusal as the line tells every refusal.
SetOutcome refusalOutcome(const GeneratorRefusal& refusal);

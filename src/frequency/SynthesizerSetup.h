#pragma once

#include "FrequencyFrame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What lies between the frequency the user means (the dial) and the one the
// synthesizer is told (the wire): its reference's error, an intermediate
// frequency, and a multiplier (a quadrature divider after it, say).
//
//   wire = round_half_even(multiplier × |dial + offset| / (1 + ppm × 10⁻⁶))
//
// The absolute value covers a local oscillator below an IF that is higher
// than the dial, where tuning runs backwards. The default is the identity.
struct SynthesizerSetup
{
    // The reference's error in thousandths of a ppm, signed: the output is
    // that much above the frequency the synthesizer was told.
    std::int64_t ppmThousandths = 0;
    std::int32_t offsetHz = 0;
    int multiplier = 1;

    bool isIdentity() const { return *this == SynthesizerSetup{}; }
    friend bool operator==(const SynthesizerSetup&, const SynthesizerSetup&) = default;
};

inline constexpr std::int32_t kLargestOffsetHz = 16777215;
inline constexpr int kLargestMultiplier = 64;
// A correction beyond this is a typing error, not a crystal.
inline constexpr std::int64_t kLargestPpmThousandths = 1000 * 1000;

// Whether every part is within its range.
bool isValid(const SynthesizerSetup& setup);

// The wire frequency for a whole-hertz dial, not yet tested against what
// the synthesizer can output.
std::int64_t wireFrequency(std::int64_t dialHz, const SynthesizerSetup& setup);

// The dial that gives a wire frequency (the branch where dial + offset is
// not negative); dial → wire → dial stays within the rounding.
double dialFrequency(std::int64_t wireHz, const SynthesizerSetup& setup);

// The lowest and highest dial, in whole hertz, whose wire frequency the
// synthesizer can output (0 … 16,777,215 Hz), among dials from 0 up; none
// where a large offset and multiplier leave only dials below 0 Hz.
struct DialRange
{
    std::int64_t lowestHz;
    std::int64_t highestHz;
};
// highestWireHz: the most the device outputs, the synthesizer's unless a
// generator's model says otherwise.
std::optional<DialRange> dialRange(const SynthesizerSetup& setup,
                                   std::int64_t highestWireHz = kHighestFrequencyHz);

// Whether the setup is valid and leaves a dial from 0 Hz to set: the only
// setups orlend takes.
bool hasSettableDial(const SynthesizerSetup& setup);

// The correction a measurement implies: the synthesizer was told wireHz and
// was measured at measuredMilliHz. Nothing beyond ±1,000 ppm or for nonsense.
std::optional<std::int64_t> ppmFromMeasurement(std::int64_t wireHz, std::int64_t measuredMilliHz);

// "12.345", "-0.5", "+20": ppm in whole thousandths; nothing otherwise.
std::optional<std::int64_t> readPpm(std::string_view text);
// An IF offset: "9M", "-9M", "+455k", "-455000", in whole hertz from
// -16,777,215 to 16,777,215.
std::optional<std::int32_t> readOffsetHertz(std::string_view text);
// "+20.000", "-0.500".
std::string ppmText(std::int64_t ppmThousandths);

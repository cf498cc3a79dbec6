#include "SynthesizerSetup.h"

#include "FrequencyFrame.h"
#include "NumberReader.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int64_t kBillion = 1000000000;

// num / den rounded half to even; den > 0, num ≥ 0.
std::int64_t divideRoundingHalfToEven(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    const std::int64_t twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) {
        return quotient + 1;
    }
    return quotient;
}

} // namespace

bool isValid(const SynthesizerSetup& setup)
{
    return std::llabs(setup.ppmThousandths) <= kLargestPpmThousandths &&
           std::abs(setup.offsetHz) <= kLargestOffsetHz && setup.multiplier >= 1 &&
           setup.multiplier <= kLargestMultiplier;
}

std::int64_t wireFrequency(std::int64_t dialHz, const SynthesizerSetup& setup)
{
    // Exact in integers: the correction's denominator is 10⁹ + ppm × 1000,
    // and below 2^33 the output times 10⁹ stays below 2^63. Above it the
    // wire is far out of range however it is rounded.
    const std::int64_t output = setup.multiplier * std::llabs(dialHz + setup.offsetHz);
    if (output >= (std::int64_t{1} << 33)) {
        return output;
    }
    return divideRoundingHalfToEven(output * kBillion, kBillion + setup.ppmThousandths);
}

double dialFrequency(std::int64_t wireHz, const SynthesizerSetup& setup)
{
    const double output =
        static_cast<double>(wireHz) * (1.0 + static_cast<double>(setup.ppmThousandths) * 1e-9);
    return output / setup.multiplier - setup.offsetHz;
}

std::optional<DialRange> dialRange(const SynthesizerSetup& setup, std::int64_t highestWireHz)
{
    // The wire grows with |dial + offset|: find the most that magnitude may
    // be, from an estimate that rounding may put a hertz or so out.
    const auto fits = [&](std::int64_t magnitude) {
        return wireFrequency(magnitude - setup.offsetHz, setup) <= highestWireHz;
    };
    std::int64_t reach = std::max<std::int64_t>(
        0, std::llround(dialFrequency(highestWireHz, setup) + setup.offsetHz));
    while (reach > 0 && !fits(reach)) {
        --reach;
    }
    while (fits(reach + 1)) {
        ++reach;
    }
    const std::int64_t highest = reach - setup.offsetHz;
    if (highest < 0) {
        return std::nullopt; // every dial the wire allows lies below 0 Hz
    }
    return DialRange{std::max<std::int64_t>(0, -setup.offsetHz - reach), highest};
}

bool hasSettableDial(const SynthesizerSetup& setup)
{
    return isValid(setup) && dialRange(setup).has_value();
}

std::optional<std::int64_t> ppmFromMeasurement(std::int64_t wireHz, std::int64_t measuredMilliHz)
{
    if (wireHz <= 0 || measuredMilliHz <= 0) {
        return std::nullopt;
    }
    // Within ±1000 ppm the difference is at most the wire frequency in
    // millihertz times 10⁻³, so that the products below stay small.
    const std::int64_t wireMilliHz = wireHz * 1000;
    const std::int64_t difference = measuredMilliHz - wireMilliHz;
    if (std::llabs(difference) > wireHz) {
        return std::nullopt;
    }
    // ppm × 1000 = difference / wire × 10⁹, rounded half to even.
    const std::int64_t scaled = std::llabs(difference) * kBillion;
    const std::int64_t magnitude = divideRoundingHalfToEven(scaled, wireMilliHz);
    return difference < 0 ? -magnitude : magnitude;
}

std::optional<std::int64_t> readPpm(std::string_view text)
{
    const auto read = readNumber(text, notation::kPpmThousandths);
    const auto* number = std::get_if<ExactNumber>(&read);
    return number ? number->whole() : std::nullopt;
}

std::optional<std::int32_t> readOffsetHertz(std::string_view text)
{
    const auto read = readNumber(text, notation::kHertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    const std::optional<std::int64_t> hertz = number ? number->whole() : std::nullopt;
    if (!hertz || std::llabs(*hertz) > kLargestOffsetHz) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*hertz);
}

std::string ppmText(std::int64_t ppmThousandths)
{
    const std::int64_t magnitude = std::llabs(ppmThousandths);
    std::string fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return (ppmThousandths < 0 ? "-" : "+") + std::to_string(magnitude / 1000) + "." + fraction;
}

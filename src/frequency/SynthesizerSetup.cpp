#include "SynthesizerSetup.h"

#include "FrequencyCommand.h"

#include <charconv>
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

DialRange dialRange(const SynthesizerSetup& setup)
{
    // |dial + offset| runs from its least to the most the wire allows.
    const double reach = dialFrequency(kHighestFrequencyHz, setup) + setup.offsetHz;
    std::int64_t lowest = std::max<std::int64_t>(0, -setup.offsetHz - std::llround(reach));
    std::int64_t highest = std::llround(reach) - setup.offsetHz;
    // Rounding may put an edge one hertz out; step in until it is right.
    const auto fits = [&](std::int64_t dial) {
        const std::int64_t wire = wireFrequency(dial, setup);
        return wire >= 0 && wire <= kHighestFrequencyHz;
    };
    while (lowest < highest && !fits(lowest)) {
        ++lowest;
    }
    while (highest > lowest && !fits(highest)) {
        --highest;
    }
    while (fits(highest + 1)) {
        ++highest;
    }
    return {lowest, highest};
}

std::optional<std::int64_t> ppmFromMeasurement(std::int64_t wireHz, double measuredHz)
{
    if (wireHz <= 0 || !std::isfinite(measuredHz) || measuredHz <= 0) {
        return std::nullopt;
    }
    const double ppm = (measuredHz / static_cast<double>(wireHz) - 1.0) * 1e6;
    const auto thousandths = static_cast<std::int64_t>(std::llround(ppm * 1000.0));
    if (!(std::fabs(ppm) <= 1000.0) || std::llabs(thousandths) > kLargestPpmThousandths) {
        return std::nullopt;
    }
    return thousandths;
}

std::optional<std::int64_t> readPpm(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || fraction.size() > 3) {
        return std::nullopt;
    }
    std::int64_t wholePart = 0;
    std::int64_t fractionPart = 0;
    const auto digitsOnly = [](std::string_view digits, std::int64_t& value) {
        if (digits.empty()) {
            value = 0;
            return true;
        }
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() &&
               digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (whole.size() > 7 || !digitsOnly(whole, wholePart) || !digitsOnly(fraction, fractionPart)) {
        return std::nullopt;
    }
    for (std::size_t i = fraction.size(); i < 3; ++i) {
        fractionPart *= 10;
    }
    const std::int64_t thousandths = wholePart * 1000 + fractionPart;
    return negative ? -thousandths : thousandths;
}

std::string ppmText(std::int64_t ppmThousandths)
{
    const std::int64_t magnitude = std::llabs(ppmThousandths);
    std::string fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return (ppmThousandths < 0 ? "-" : "+") + std::to_string(magnitude / 1000) + "." + fraction;
}

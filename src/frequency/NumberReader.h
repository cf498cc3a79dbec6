#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// The one reader of the numbers people and files give: a frequency, an
// offset, a correction in ppm, a duration. It reads the digits and the
// decimal point as integers, so that "1.001M" is 1,001,000 Hz exactly and
// never 1000999.9999999999.
//
// A number is counted in steps of a resolution (a hertz, a thousandth of a
// ppm, a microsecond). A unit is a power of ten of that step. Blanks may
// stand around the number and between it and its unit ("7.074 MHz").

// A unit's name (matched in either case) and its size in steps.
struct NumberUnit
{
    std::string_view name;
    int powerOfTen;
};

// What a kind of number may look like.
struct NumberNotation
{
    // Longest name first where one name ends another ("mhz" before "hz").
    std::span<const NumberUnit> units;
    // The size in steps of a number given without a unit.
    int bareUnitPowerOfTen = 0;
    // "7.074e6", as C's strtod reads it.
    bool exponent = false;
};

// The part of a number below its step.
enum class BelowStep
{
    Nothing,
    LessThanHalf,
    Half,
    MoreThanHalf,
};

struct ExactNumber
{
    // Steps toward zero. A number of more digits than any range here holds
    // is kept as ±kFarOutOfRange: far out of range, but not unreadable.
    std::int64_t steps = 0;
    BelowStep below = BelowStep::Nothing;
    bool negative = false;

    static constexpr std::int64_t kFarOutOfRange = 1'000'000'000'000'000'000;

    // The number when it is a whole number of steps.
    std::optional<std::int64_t> whole() const;
    // The nearest whole number of steps, ties to even.
    std::int64_t rounded() const;
};

enum class NumberMistake
{
    Empty,
    NotANumber,
};

std::variant<ExactNumber, NumberMistake> readNumber(std::string_view text,
                                                    const NumberNotation& notation);

// The notations orlend reads.
namespace notation {
// Hertz: "7074000", "7.074M", "7074k", "7.074 MHz", "455kHz", "-9M".
extern const NumberNotation kHertz;
// Hertz as a bare number without a unit, in the forms C's printf writes:
// "7074000.000000", "7.074e6".
extern const NumberNotation kBareHertz;
// A millihertz resolution of the same forms as kHertz, for a measurement.
extern const NumberNotation kMillihertz;
// Thousandths of a ppm: "12.345", "-0.5", "+20".
extern const NumberNotation kPpmThousandths;
// Microseconds: "100ms", "0.5s", or a bare number of milliseconds.
extern const NumberNotation kMicroseconds;
} // namespace notation

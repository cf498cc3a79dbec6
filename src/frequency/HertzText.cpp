/*
 * Reads frequencies typed as text into hertz through floating point. readHertzWithUnit strips an
 * optional unit, checks the characters itself and only then lets std::from_chars convert them.
 * readOffsetHertz trims blanks, takes off the sign and passes the rest to it, then accepts only
 * whole hertz within the offset limit. Both return nothing for text they cannot read.
 */
#include "HertzText.h"

#include "SynthesizerSetup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace {

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<double> readHertzWithUnit(std::string_view text)
{
    struct Unit
    {
        std::string_view suffix;
        double hertz;
    };
    // Longest first, so that "mhz" is not read as "m" after "7.074h".
    static constexpr Unit units[] = {
        {"mhz", 1e6}, {"khz", 1e3}, {"hz", 1.0}, {"m", 1e6}, {"k", 1e3},
    };
    // The string must outlive the views below, which all point into it.
    const std::string lower = lowerCase(text);
    std::string_view number = lower;
    double scale = 1.0;
    for (const Unit& unit : units) {
        if (number.ends_with(unit.suffix)) {
            number.remove_suffix(unit.suffix.size());
            scale = unit.hertz;
            break;
        }
    }
    // std::from_chars accepts a leading minus but no plus, so the plus goes first.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
    }
    const bool negative = number.starts_with('-');
    const std::string_view digits = negative ? number.substr(1) : number;
    // Without this test from_chars would also take words such as "inf" and "nan".
    const bool plain =
        !digits.empty() && digits.find_first_not_of("0123456789.") == std::string_view::npos;
    if (!plain || std::count(digits.begin(), digits.end(), '.') > 1 ||
        digits.find_first_of("0123456789") == std::string_view::npos) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (end != number.data() + number.size()) {
        return std::nullopt;
    }
    // from_chars leaves value untouched on this error, so the result is chosen here: a nonzero
    // digit before the point means infinity, otherwise zero.
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double, or too small a fraction: either way
        // the number is what it says, far out of range or zero.
        const bool huge =
            digits.substr(0, digits.find('.')).find_first_not_of('0') != std::string_view::npos;
        value = huge ? HUGE_VAL : 0.0;
        return negative ? -value : value;
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value * scale;
}

std::optional<std::int32_t> readOffsetHertz(std::string_view text)
{
    // Text of blanks alone becomes an empty view, which readHertzWithUnit refuses.
    const std::size_t start = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t");
    text =
        start == std::string_view::npos ? std::string_view() : text.substr(start, end - start + 1);
    const bool negative = text.starts_with('-');
    if (text.starts_with('-') || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const std::optional<double> hertz = readHertzWithUnit(text);
    // Infinity equals its own floor, so it is the limit that stops it. The test also keeps the
    // cast below within 32 bits.
    if (!hertz || *hertz != std::floor(*hertz) || *hertz > kLargestOffsetHz) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int32_t>(*hertz);
    return negative ? -magnitude : magnitude;
}

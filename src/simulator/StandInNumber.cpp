/*
 * Reads the leading number off a text and turns it into a scaled integer without floating point.
 * The reader only cuts the text into views of its digits, so the text must outlive the result.
 */
#include "StandInNumber.h"

namespace {

constexpr std::int64_t kSaturated = 1'000'000'000'000'000'000;

std::size_t digitsFrom(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    return at;
}

} // namespace

std::int64_t StandInNumber::scaled(int decimals) const
{
    std::int64_t value = 0;
    const auto append = [&](char digit) {
        // Checked before multiplying: from below 10^17 the largest result is 10^18 - 1, which fits
        // in 64 bits. Once saturated, the value stays at 10^18, which can still be negated.
        value = value >= kSaturated / 10 ? kSaturated : value * 10 + (digit - '0');
    };
    for (const char digit : whole) {
        append(digit);
    }
    // Missing decimals count as zeros and spare ones are dropped unrounded: 12.345 with two
    // decimals gives 1234, 7 with three gives 7000.
    for (int i = 0; i < decimals; ++i) {
        append(static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)]
                                                             : '0');
    }
    return negative ? -value : value;
}

std::optional<StandInNumber> readStandInNumber(std::string_view text, bool signAllowed)
{
    StandInNumber number;
    std::size_t at = 0;
    if (signAllowed && !text.empty() && text.front() == '-') {
        number.negative = true;
        at = 1;
    }
    const std::size_t wholeEnd = digitsFrom(text, at);
    number.whole = text.substr(at, wholeEnd - at);
    if (wholeEnd < text.size() && text[wholeEnd] == '.') {
        number.point = true;
        const std::size_t fractionEnd = digitsFrom(text, wholeEnd + 1);
        number.fraction = text.substr(wholeEnd + 1, fractionEnd - wholeEnd - 1);
    }
    // Digits on either side of the point will do: ".5" and "12." are numbers, a lone point or
    // minus is not.
    if (number.whole.empty() && number.fraction.empty()) {
        return std::nullopt;
    }
    return number;
}

/*
 * Reads decimal text into a count of steps plus a note of what lies below the last step, without
 * floating point. readNumber strips blanks, unit and sign, gathers the digits before and after the
 * point into one string, and then only moves the point by the powers of ten of the unit and the
 * exponent. Digits left of the moved point become steps, and classify sums up the rest, which
 * whole and rounded later use.
 */
#include "NumberReader.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// More whole digits than this overflow no range check.
constexpr std::size_t kMostWholeDigits = 18;
// An exponent beyond this moves every digit out of any range.
constexpr int kLargestExponent = 1000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    // A character other than a blank exists by now, so the search from the end finds one too.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    // The length test comes first because the iterator would otherwise start before the text. The
    // casts are needed as tolower is undefined for negative char values.
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::size_t takeDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// "e-3", "E+6", "e6": the exponent, bounded; nothing if malformed.
std::optional<int> readExponent(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || takeDigits(text, 0) != text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        // Capping after each digit keeps the product at 10,009 or less, so an exponent of any
        // length cannot overflow.
        value = std::min(kLargestExponent, value * 10 + (c - '0'));
    }
    return negative ? -value : value;
}

// Weighs the digits just below the step: "50" is Half, "501" MoreThanHalf, "05" LessThanHalf, and
// an empty text or zeros alone are Nothing.
BelowStep classify(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return BelowStep::Nothing;
    }
    // Leading zeros below the step make it less than a half.
    if (first > 0 || digits.front() < '5') {
        return BelowStep::LessThanHalf;
    }
    if (digits.front() > '5') {
        return BelowStep::MoreThanHalf;
    }
    return digits.find_first_not_of('0', 1) == std::string_view::npos ? BelowStep::Half
                                                                      : BelowStep::MoreThanHalf;
}

} // namespace

std::optional<std::int64_t> ExactNumber::whole() const
{
    if (below != BelowStep::Nothing) {
        return std::nullopt;
    }
    return negative ? -steps : steps;
}

std::int64_t ExactNumber::rounded() const
{
    // Rounds the magnitude and puts the sign back afterwards, so both signs round alike: 2.5 gives
    // 2, 3.5 gives 4 and -3.5 gives -4.
    const bool up =
        below == BelowStep::MoreThanHalf || (below == BelowStep::Half && steps % 2 != 0);
    const std::int64_t magnitude = steps + (up ? 1 : 0);
    return negative ? -magnitude : magnitude;
}

std::variant<ExactNumber, NumberMistake> readNumber(std::string_view text,
                                                    const NumberNotation& notation)
{
    text = trimmed(text);
    if (text.empty()) {
        return NumberMistake::Empty;
    }
    int shift = notation.bareUnitPowerOfTen;
    for (const NumberUnit& unit : notation.units) {
        // The first match wins and replaces the bare unit's power. A text that is only a unit,
        // such as "MHz", ends up without digits and is NotANumber, not Empty.
        if (endsWithIgnoringCase(text, unit.name)) {
            text = trimmed(text.substr(0, text.size() - unit.name.size()));
            shift = unit.powerOfTen;
            break;
        }
    }
    ExactNumber number;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t wholeEnd = takeDigits(text, 0);
    std::size_t fractionStart = wholeEnd;
    std::size_t fractionEnd = wholeEnd;
    if (wholeEnd < text.size() && text[wholeEnd] == '.') {
        fractionStart = wholeEnd + 1;
        fractionEnd = takeDigits(text, fractionStart);
    }
    // ".5" and "5." pass, since one digit on either side is enough; "." and a lone sign do not.
    if (wholeEnd == 0 && fractionEnd == fractionStart) {
        return NumberMistake::NotANumber; // no digit at all
    }
    // Whatever follows the digits must be a complete exponent, and only where the notation allows
    // one. This also refuses a second point or an unknown unit.
    if (fractionEnd < text.size()) {
        const char marker = text[fractionEnd];
        const std::optional<int> exponent = notation.exponent && (marker == 'e' || marker == 'E')
                                                ? readExponent(text.substr(fractionEnd + 1))
                                                : std::nullopt;
        if (!exponent) {
            return NumberMistake::NotANumber;
        }
        shift += *exponent;
    }

    // All the digits, and where the point falls among them once the unit
    // and exponent have moved it.
    std::string digits(text.substr(0, wholeEnd));
    digits.append(text.substr(fractionStart, fractionEnd - fractionStart));
    // For zeros alone the search gives npos, and min turns that into the full length, so zero is
    // left as an empty string.
    const std::size_t leadingZeros = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, leadingZeros);
    // "7.074M" has digits 7074 and its point at 1 - 0 + 6 = 7, which makes 7,074,000 once the loop
    // below has added three zeros.
    const long point = static_cast<long>(wholeEnd) - static_cast<long>(leadingZeros) + shift;
    // Up to 18 digits stay below kFarOutOfRange and fit 64 bits. Zero stays zero however far its
    // point moves.
    if (point > static_cast<long>(kMostWholeDigits)) {
        number.steps = digits.empty() ? 0 : ExactNumber::kFarOutOfRange;
        return number;
    }
    if (point <= 0) {
        number.below = digits.empty() ? BelowStep::Nothing : BelowStep::LessThanHalf;
        // At 0 the first digit kept sits right below the step, as in "0.5" read in hertz. Further
        // left a zero stands between, as in "0.05", so it is less than half.
        if (point == 0) {
            number.below = classify(digits);
        }
        return number;
    }
    const auto wholeDigits = static_cast<std::size_t>(point);
    for (std::size_t i = 0; i < wholeDigits; ++i) {
        number.steps = number.steps * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    }
    if (wholeDigits < digits.size()) {
        number.below = classify(std::string_view(digits).substr(wholeDigits));
    }
    return number;
}

namespace notation {
namespace {
// The order matters: with "hz" first, "7MHz" would leave "7M", which is no number. In the same way
// "ms" has to precede "s" below.
constexpr NumberUnit kHertzUnits[] = {
    {"mhz", 6}, {"khz", 3}, {"hz", 0}, {"m", 6}, {"k", 3},
};
constexpr NumberUnit kMillihertzUnits[] = {
    {"mhz", 9}, {"khz", 6}, {"hz", 3}, {"m", 9}, {"k", 6},
};
constexpr NumberUnit kDurationUnits[] = {
    {"ms", 3},
    {"s", 6},
};
} // namespace

const NumberNotation kHertz{kHertzUnits, 0, false};
const NumberNotation kBareHertz{{}, 0, true};
const NumberNotation kMillihertz{kMillihertzUnits, 3, false};
const NumberNotation kPpmThousandths{{}, 3, false};
// The step is a microsecond, so a bare number, taken as milliseconds, is worth 10^3 steps.
const NumberNotation kMicroseconds{kDurationUnits, 3, false};
} // namespace notation

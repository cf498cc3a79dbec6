/*
 * Reads SCPI parameters as exact integers, keywords, booleans or decimal text, and writes integers
 * back in NR3. A numeric text first has its exponent closed up and is then cut into number and
 * suffix; the suffix is checked so that each kind of mistake gets its own error code, and only
 * then is the whole converted and rounded once. Text that does not begin with a number is tried as
 * a keyword. Frequencies take the same path, with units rebuilt for the line's resolution.
 */
#include "ScpiParameter.h"

#include "NumberReader.h"
#include "ScpiPattern.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The hertz suffixes, longest first, and their sizes in hertz.
constexpr NumberUnit kHertzSuffixes[] = {
    {"ghz", 9}, {"mahz", 6}, {"mhz", 6}, {"khz", 3}, {"hz", 0},
};
// Powers of ten counted from the microsecond: "ms" is 3 because 1 ms is 1000 us, and "s" is 6.
constexpr NumberUnit kSecondSuffixes[] = {
    {"ms", 3},
    {"us", 0},
    {"s", 6},
};
constexpr NumberUnit kVoltSuffixes[] = {
    {"mv", 3},
    {"uv", 0},
    {"v", 6},
};
// Each hertz power raised by 6, so "khz" is 3 + 6 = 9. An entry added to the hertz table belongs
// here too.
constexpr NumberUnit kMicrohertzSuffixes[] = {
    {"ghz", 15}, {"mahz", 12}, {"mhz", 12}, {"khz", 9}, {"hz", 6},
};
// The middle value is the power of ten for a number without a suffix: 0 keeps bare hertz as they
// are, while the 6 of kMicroseconds turns a bare "2" into 2000000 us.
const NumberNotation kHertz{kHertzSuffixes, 0, true};
const NumberNotation kMicrohertz{kMicrohertzSuffixes, 6, true};
const NumberNotation kMicroseconds{kSecondSuffixes, 6, true};
const NumberNotation kMicrovolts{kVoltSuffixes, 6, true};
const NumberNotation kCount{{}, 0, true};

constexpr std::array<std::pair<const char*, ScpiKeyword>, 5> kKeywords{{
    {"MINimum", ScpiKeyword::Minimum},
    {"MAXimum", ScpiKeyword::Maximum},
    {"DEFault", ScpiKeyword::Default},
    {"UP", ScpiKeyword::Up},
    {"DOWN", ScpiKeyword::Down},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// IEEE 488.2 allows white space before and after the exponent's E
// ("7.074 E6", "7.074E 6"): the text with it closed up, for the one number
// reader; any other text as it is.
std::string withExponentClosedUp(std::string_view text)
{
    // Points are not counted in this scan: "1.2.3" passes here, and numberEnd later stops at its
    // second point, which leads to a syntax error.
    std::size_t mantissaEnd = 0;
    if (mantissaEnd < text.size() && (text[mantissaEnd] == '+' || text[mantissaEnd] == '-')) {
        ++mantissaEnd;
    }
    while (mantissaEnd < text.size() && (isDigit(text[mantissaEnd]) || text[mantissaEnd] == '.')) {
        ++mantissaEnd;
    }
    std::size_t marker = mantissaEnd;
    while (marker < text.size() && isBlank(text[marker])) {
        ++marker;
    }
    if (marker == text.size() || (text[marker] != 'e' && text[marker] != 'E')) {
        return std::string(text);
    }
    std::size_t exponent = marker + 1;
    while (exponent < text.size() && isBlank(text[exponent])) {
        ++exponent;
    }
    std::size_t digit = exponent;
    if (digit < text.size() && (text[digit] == '+' || text[digit] == '-')) {
        ++digit;
    }
    if (digit == text.size() || !isDigit(text[digit])) {
        return std::string(text); // an E that begins a suffix, not an exponent
    }
    // Only the blanks around the E go, so those before a suffix stay: "7.074 E 6 HZ" becomes
    // "7.074E6 HZ".
    return std::string(text.substr(0, mantissaEnd)) + 'E' + std::string(text.substr(exponent));
}

// Where the number ends and its suffix begins: after a sign, digits with at
// most one point, and an exponent. Nothing when no digit starts it.
std::optional<std::size_t> numberEnd(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at, ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at, ++digits;
        }
    }
    // Digits on either side of the point will do: ".5" and "5." are numbers, a lone "+" or "." is
    // not.
    if (digits == 0) {
        return std::nullopt;
    }
    // An exponent, unless the E begins a suffix ("1 EX" is not ours anyway).
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent])) {
                ++exponent;
            }
            // The end moves past the E only when a digit follows, so "1E+" ends after the "1" and
            // leaves "E+" as its suffix.
            at = exponent;
        }
    }
    return at;
}

const NumberNotation& notationOf(ScpiQuantity quantity)
{
    switch (quantity) {
    case ScpiQuantity::Hertz:
        return kHertz;
    case ScpiQuantity::Microhertz:
        return kMicrohertz;
    case ScpiQuantity::Microseconds:
        return kMicroseconds;
    case ScpiQuantity::Microvolts:
        return kMicrovolts;
    case ScpiQuantity::Count:
        break;
    }
    return kCount;
}

} // namespace

bool isScpiMnemonic(std::string_view text, std::string_view notation)
{
    // The text is compared as one mnemonic, so "MINimum" takes "MIN" and "MINIMUM" but not "MINI".
    // The pattern is built anew on every call.
    return ScpiPattern(notation).matches({std::string(text)});
}

namespace {

// A numeric parameter in the notation's steps; suffixes are allowed only
// where the notation has units.
ScpiNumeric readNumeric(std::string_view written, const NumberNotation& notation)
{
    // The views below point into this string, so it has to outlive them.
    const std::string closedUp = withExponentClosedUp(written);
    const std::string_view text = closedUp;
    const std::optional<std::size_t> end = numberEnd(text);
    if (!end) {
        // Inside this loop notation is the keyword's spelling and hides the parameter of that
        // name.
        for (const auto& [notation, keyword] : kKeywords) {
            if (isScpiMnemonic(text, notation)) {
                return keyword;
            }
        }
        return ScpiError{ScpiCode::kDataType};
    }
    std::string_view suffix = text.substr(*end);
    while (!suffix.empty() && isBlank(suffix.front())) {
        suffix.remove_prefix(1);
    }
    if (!suffix.empty()) {
        // The order of these checks picks the error: "5 k-z" is a syntax error whatever the
        // quantity, "5 V" as a count has a suffix where none is allowed, and "5 V" as hertz has an
        // invalid one.
        for (const char c : suffix) {
            if (!std::isalpha(static_cast<unsigned char>(c))) {
                return ScpiError{ScpiCode::kSyntax};
            }
        }
        if (notation.units.empty()) {
            return ScpiError{ScpiCode::kSuffixNotAllowed};
        }
        bool known = false;
        for (const NumberUnit& unit : notation.units) {
            known = known || equalsIgnoringCase(suffix, unit.name);
        }
        if (!known) {
            return ScpiError{ScpiCode::kInvalidSuffix};
        }
    }
    const auto read = readNumber(text, notation);
    if (std::holds_alternative<NumberMistake>(read)) {
        return ScpiError{ScpiCode::kSyntax};
    }
    return std::get<ExactNumber>(read).rounded();
}

} // namespace

ScpiNumeric readScpiNumeric(std::string_view written, ScpiQuantity quantity)
{
    return readNumeric(written, notationOf(quantity));
}

ScpiNumeric readScpiFrequency(std::string_view written, int resolutionPowerOfTen)
{
    // The hertz suffixes counted in steps of the resolution, so that the
    // number is rounded once, to the step the line sets.
    std::array<NumberUnit, std::size(kHertzSuffixes)> units{};
    std::transform(std::begin(kHertzSuffixes), std::end(kHertzSuffixes), units.begin(),
                   [resolutionPowerOfTen](const NumberUnit& unit) {
                       // At a resolution of -1, a tenth of a hertz, "khz" becomes 3 + 1 = 4: 1 kHz
                       // is 10000 steps.
                       return NumberUnit{unit.name, unit.powerOfTen - resolutionPowerOfTen};
                   });
    // A bare number is in hertz, so it is scaled to steps as "hz" is: at a resolution of -1, "5"
    // is 50 steps.
    const NumberNotation notation{units, -resolutionPowerOfTen, true};
    ScpiNumeric read = readNumeric(written, notation);
    // Keywords and errors pass through as they are; only a number is turned from steps into
    // micro-hertz.
    if (auto* steps = std::get_if<std::int64_t>(&read)) {
        std::int64_t stepMicrohertz = 1;
        // Leaves 10^(resolutionPowerOfTen + 6): 1000000 after six turns for 0, 100000 after five
        // for -1, and 1 after none for -6.
        for (int power = resolutionPowerOfTen; power > -6; --power) {
            stepMicrohertz *= 10;
        }
        // Far out of every range stays so, rather than wrapping.
        const std::int64_t farSteps = ExactNumber::kFarOutOfRange / stepMicrohertz;
        *steps = std::clamp(*steps, -farSteps, farSteps) * stepMicrohertz;
    }
    return read;
}

std::optional<std::string_view> readScpiDecimalText(std::string_view text,
                                                    std::span<const std::string_view> suffixes)
{
    const std::optional<std::size_t> end = numberEnd(text);
    if (!end) {
        return std::nullopt;
    }
    std::string_view suffix = text.substr(*end);
    while (!suffix.empty() && isBlank(suffix.front())) {
        suffix.remove_prefix(1);
    }
    const bool known =
        suffix.empty() || std::any_of(suffixes.begin(), suffixes.end(), [suffix](auto name) {
            return equalsIgnoringCase(suffix, name);
        });
    // The result is a view into the caller's text and is valid only as long as that text: "-0.25
    // V" gives "-0.25" where V is among the suffixes.
    return known ? std::optional(text.substr(0, *end)) : std::nullopt;
}

std::variant<bool, ScpiError> readScpiBoolean(std::string_view text)
{
    if (isScpiMnemonic(text, "ON")) {
        return true;
    }
    if (isScpiMnemonic(text, "OFF")) {
        return false;
    }
    // The number is rounded before it is compared with zero: "0.5" goes to the even 0 and is
    // false, "0.6" is true, and so is "-1".
    const ScpiNumeric number = readScpiNumeric(text, ScpiQuantity::Count);
    if (const auto* value = std::get_if<std::int64_t>(&number)) {
        return *value != 0;
    }
    if (const auto* error = std::get_if<ScpiError>(&number)) {
        return *error;
    }
    // What is left is a numeric keyword such as MIN, which reads well as a number but is no
    // boolean.
    return ScpiError{ScpiCode::kIllegalCharacterData};
}

std::string formatNr3(std::int64_t value, int powerOfTen)
{
    // Written in place, digit by digit: a query of a frequency answers with
    // it on every request.
    char digits[24];
    // Converted to unsigned before it is negated, because the lowest int64 has no positive
    // counterpart and negating it as signed would overflow.
    const std::uint64_t magnitude =
        value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Nothing ends the digits with a null, so their length comes from the returned pointer. The
    // largest 64-bit value has 20 digits and fits.
    const char* const end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<int>(end - digits);
    // The point goes after the first digit, so 7074000 with its 7 digits has exponent 6;
    // 7074000000000 with powerOfTen -6 has 12 - 6 = 6 as well. Zero gets exponent 0 whatever the
    // power.
    const int exponent = value == 0 ? 0 : count - 1 + powerOfTen;
    std::string text;
    text.reserve(static_cast<std::size_t>(count) + 16);
    text += value < 0 ? '-' : '+';
    text += digits[0];
    text += '.';
    text.append(digits + 1, static_cast<std::size_t>(end - digits - 1));
    // count - 1 digits already follow the point: 7074000 has six there and gets two zeros, while a
    // longer value keeps all of its digits.
    for (int after = count - 1; after < 8; ++after) {
        text += '0'; // eight digits after the point at the least
    }
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    // The exponent has two digits at the least: 6 is written "06".
    if (std::abs(exponent) < 10) {
        text += '0';
    }
    char power[8];
    const char* const powerEnd = std::to_chars(power, power + sizeof power, std::abs(exponent)).ptr;
    text.append(power, static_cast<std::size_t>(powerEnd - power));
    return text;
}

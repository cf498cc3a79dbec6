#include "FieldNumber.h"

#include "Utf8Text.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0';
}

// The locale's decimal point, folded to ASCII. Only it counts as a decimal
// point: where "." groups thousands (1.500 for 1500), reading it as a decimal
// point would send a frequency a thousand times off. A locale whose point has
// no ASCII form falls back to ".".
char localeDecimalChar(std::string_view localeDecimalPoint)
{
    std::string_view rest = localeDecimalPoint;
    if (rest.empty()) {
        return '.';
    }
    const char32_t c = foldWidth(takeCodePoint(rest).value_or(U'\uFFFD'));
    if (!rest.empty() || c >= 0x80) {
        return '.';
    }
    return static_cast<char>(c);
}

// The text as plain ASCII "[sign]digits[.digits]", or nothing when it is not
// a number of that form.
std::optional<std::string> normalise(const std::vector<char32_t>& codePoints, char decimalChar)
{
    std::string ascii;
    bool seenDigit = false;
    bool seenPoint = false;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (c >= U'0' && c <= U'9') {
            ascii += static_cast<char>(c);
            seenDigit = true;
        } else if ((c == U'+' || c == U'-') && i == 0) {
            if (c == U'-') {
                ascii += '-';
            }
        } else if (c == static_cast<char32_t>(decimalChar) && !seenPoint) {
            ascii += '.';
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    return ascii;
}

} // namespace

FieldNumber readFieldNumber(std::string_view utf8Text, std::string_view localeDecimalPoint)
{
    std::vector<char32_t> codePoints;
    for (std::string_view rest = utf8Text; !rest.empty();) {
        // Malformed bytes read as U+FFFD, which nothing here accepts.
        codePoints.push_back(foldWidth(takeCodePoint(rest).value_or(U'\uFFFD')));
    }
    while (!codePoints.empty() && isBlank(codePoints.back())) {
        codePoints.pop_back();
    }
    std::size_t start = 0;
    while (start < codePoints.size() && isBlank(codePoints[start])) {
        ++start;
    }
    codePoints.erase(codePoints.begin(), codePoints.begin() + static_cast<std::ptrdiff_t>(start));
    if (codePoints.empty()) {
        return {FieldNumber::Status::Empty, {}};
    }
    auto ascii = normalise(codePoints, localeDecimalChar(localeDecimalPoint));
    if (!ascii) {
        return {FieldNumber::Status::NotANumber, {}};
    }
    return {FieldNumber::Status::Number, std::move(*ascii)};
}

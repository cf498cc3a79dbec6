#include "FieldNumber.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Decodes one UTF-8 code point at the front of text and advances past it.
// Malformed bytes decode as U+FFFD, which no rule below accepts.
char32_t takeCodePoint(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || text.size() < static_cast<std::size_t>(length)) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return U'\uFFFD';
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are malformed too: "\xC0\xB1" is no "1".
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        codePoint > 0x10FFFF) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    text.remove_prefix(length);
    return codePoint;
}

bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0';
}

// Folds the full-width forms an input method produces into ASCII.
char32_t foldWidth(char32_t c)
{
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
        return c - 0xFEE0;
    }
    if (c == U'\u2212') { // MINUS SIGN
        return U'-';
    }
    return c;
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
    const char32_t c = foldWidth(takeCodePoint(rest));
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
        codePoints.push_back(foldWidth(takeCodePoint(rest)));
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

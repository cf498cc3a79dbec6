/*
 * Decodes UTF-8 through a single function that consumes the front of a view, and builds the
 * validity scan and width folding on top of it. Both loops shrink a view until it is empty and
 * work out positions from what is left. foldedWidth runs the validity scan first, which lets its
 * own loop use the decoded values unchecked.
 */
#include "Utf8Text.h"

// text must not be empty, since front() is read before any test.
std::optional<char32_t> takeCodePoint(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || text.size() < static_cast<std::size_t>(length)) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    // The mask strips the length marker: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            // Dropping just the lead byte lets a valid character right behind a broken sequence
            // still be decoded.
            text.remove_prefix(1);
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are malformed too: "\xC0\xB1" is no "1".
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        codePoint > 0x10FFFF) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return codePoint;
}

std::size_t firstNonUtf8(std::string_view text)
{
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t at = text.size() - rest.size();
        if (!takeCodePoint(rest)) {
            return at;
        }
    }
    return std::string_view::npos;
}

char32_t foldWidth(char32_t c)
{
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
        // U+FF11 less 0xFEE0 is 0x31, the ASCII "1".
        return c - 0xFEE0;
    }
    if (c == U'\u2212') { // MINUS SIGN
        return U'-';
    }
    if (c == U'\u3000') { // IDEOGRAPHIC SPACE
        return U' ';
    }
    return c;
}

std::string foldedWidth(std::string_view utf8)
{
    if (firstNonUtf8(utf8) != std::string_view::npos) {
        return std::string(utf8);
    }
    std::string folded;
    for (std::string_view rest = utf8; !rest.empty();) {
        const std::string_view before = rest;
        const char32_t c = foldWidth(*takeCodePoint(rest));
        if (c < 0x80) {
            folded += static_cast<char>(c);
        } else {
            folded += before.substr(0, before.size() - rest.size());
        }
    }
    return folded;
}

#include "TextWrapping.h"

#include <algorithm>

namespace {

struct CodePoints
{
    char32_t first;
    char32_t last;
};

// East Asian Wide and Fullwidth (Unicode's annex 11), by block.
constexpr CodePoints kWide[] = {
    {0x1100, 0x115F},   // Hangul's leading consonants
    {0x2E80, 0x303E},   // CJK radicals, symbols and punctuation, the ideographic space
    {0x3041, 0x33FF},   // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE30, 0xFE4F},   // CJK compatibility forms
    {0xFF01, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x20000, 0x3FFFD}, // the ideographic planes
};

// What may not start a line: closing brackets, punctuation, small kana,
// iteration and long vowel marks, and their ASCII kin.
constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！゛゜ヽヾゝゞ々ー〜～）」』】〕〉》｝］〙〗"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ)]},.:;!?%";
// What may not end one: opening brackets.
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《｛［〘〖([{";

bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

bool isWide(char32_t c)
{
    return terminalColumns(c) == 2;
}

bool isDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

bool isLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Whether text[0, end) ends in a number ("2", "1.5", "１０"), not in a word
// that ends in a digit ("ttyUSB0").
bool endsInNumber(std::u32string_view text, std::size_t end)
{
    if (end == 0 || !isDigit(text[end - 1])) {
        return false;
    }
    while (end > 0 && (isDigit(text[end - 1]) || text[end - 1] == U'.' || text[end - 1] == U',')) {
        --end;
    }
    return end == 0 || !isLetter(text[end - 1]);
}

// Whether a line may end just before text[i].
bool mayBreakBefore(std::u32string_view text, std::size_t i)
{
    const char32_t next = text[i];
    if (isBlank(next) || kNoLineStart.find(next) != std::u32string_view::npos) {
        return false;
    }
    std::size_t end = i; // of what comes before, its blanks left out
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    if (end == 0) {
        return false;
    }
    const char32_t previous = text[end - 1];
    if (kNoLineEnd.find(previous) != std::u32string_view::npos ||
        (isWide(next) && endsInNumber(text, end))) {
        return false;
    }
    return end < i || isWide(previous) || isWide(next);
}

std::u32string_view withoutTrailingBlanks(std::u32string_view text)
{
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One paragraph (no newline in it) into lines, filled greedily.
void wrapParagraph(std::u32string_view paragraph, int columns, std::vector<std::u32string>& lines)
{
    std::size_t start = 0;
    do {
        std::size_t end = start;
        std::size_t lastBreak = start; // start: none yet
        int width = 0;
        for (; end < paragraph.size(); ++end) {
            if (end > start && mayBreakBefore(paragraph, end)) {
                lastBreak = end;
            }
            width += terminalColumns(paragraph[end]);
            // Blanks past the end go with the break.
            if (width > columns && !isBlank(paragraph[end])) {
                break;
            }
        }
        const std::size_t cut = end == paragraph.size() ? end
                                : lastBreak > start     ? lastBreak
                                                        : std::max(end, start + 1);
        lines.emplace_back(withoutTrailingBlanks(paragraph.substr(start, cut - start)));
        start = cut;
        while (start < paragraph.size() && isBlank(paragraph[start])) {
            ++start;
        }
    } while (start < paragraph.size());
}

} // namespace

int terminalColumns(char32_t character)
{
    const bool wide = std::any_of(std::begin(kWide), std::end(kWide), [&](const CodePoints& block) {
        return character >= block.first && character <= block.last;
    });
    return wide ? 2 : 1;
}

std::vector<std::u32string> wrapText(std::u32string_view text, int columns)
{
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = std::min(text.find(U'\n', start), text.size());
        wrapParagraph(text.substr(start, newline - start), columns, lines);
        start = newline + 1;
    }
    return lines;
}

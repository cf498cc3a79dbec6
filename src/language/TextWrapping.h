#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text laid out for a terminal, in Japanese as in English: how wide a
// character shows, and where a line may end.

// The columns a character takes on a terminal: 2 for the East Asian wide
// and full-width ones (kana, kanji, full-width forms), 1 for the others.
int terminalColumns(char32_t character);

// The text in lines of at most `columns` columns. A line ends at a blank or
// between two characters of which one is Japanese, as Japanese typesetting
// allows (JIS X 4051's rules on what may start and end a line): never before
// closing punctuation, a small kana or the long vowel mark, nor after an
// opening bracket, nor between a number and the Japanese after it (「2 つ」,
// 「1回」). The blanks at a break are dropped; a newline always breaks; a
// word longer than a line is cut where the line is full.
std::vector<std::u32string> wrapText(std::u32string_view text, int columns);

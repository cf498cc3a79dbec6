#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 as RFC 3629 has it, read once for everyone who reads text.

// Decodes the code point at the front of text and advances past it; a
// malformed one (an overlong form, a surrogate, past U+10FFFF, cut short)
// gives nothing and advances one byte.
std::optional<char32_t> takeCodePoint(std::string_view& text);
// Where text stops being UTF-8; npos where it is UTF-8 throughout.
std::size_t firstNonUtf8(std::string_view text);
// The full-width forms an input method produces as their ASCII ones
// ("１０Ｍ", U+2212 MINUS SIGN), every other code point as it is.
char32_t foldWidth(char32_t c);
// A whole text so folded, for the command line's numbers; what is not
// UTF-8 is left as it is.
std::string foldedWidth(std::string_view utf8);

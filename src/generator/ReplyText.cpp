/*
 * Checks replies character by character against plain ASCII ranges, so the locale has no say in
 * what passes.
 */
#include "ReplyText.h"

#include <algorithm>

namespace replytext {

std::optional<std::uint64_t> digits(std::string_view text)
{
    constexpr std::size_t kMostDigits = 18;
    // Eighteen digits stay below 10^18, so the loop below cannot overflow and the result fits a
    // signed 64-bit integer too.
    if (text.empty() || text.size() > kMostDigits ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

bool printable(std::string_view text)
{
    // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
    // 0x7E).
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace replytext

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The pieces both families' replies are made of, read strictly: no sign, no
// blank, nothing but what the unit sends.
namespace replytext {

// Digits alone ("000", "4294965796"), at most 18 of them.
std::optional<std::uint64_t> digits(std::string_view text);
// Printable ASCII alone, at least one character.
bool printable(std::string_view text);

} // namespace replytext

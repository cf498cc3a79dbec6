/*
 * Reads a typed duration into microseconds, its unit chosen by the suffix.
 */
#include "DurationText.h"

#include <charconv>
#include <cstdint>

std::optional<std::chrono::microseconds> readDwell(std::string_view text)
{
    double microsecondsPerUnit = 1000;
    // Tested before "s", which "ms" ends with too.
    if (text.ends_with("ms")) {
        text.remove_suffix(2);
    } else if (text.ends_with('s')) {
        text.remove_suffix(1);
        microsecondsPerUnit = 1'000'000;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value >= 0) to turn away NaN as well, which from_chars can read.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= 0) ||
        value * microsecondsPerUnit > 3600e6) {
        return std::nullopt;
    }
    return std::chrono::microseconds(static_cast<std::int64_t>(value * microsecondsPerUnit));
}

#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// A dwell typed by the user: "100ms", "0.5s", or a bare number of
// milliseconds; from 0 up to an hour.
std::optional<std::chrono::microseconds> readDwell(std::string_view text);

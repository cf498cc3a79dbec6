#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The text the user is shown for a line event; nothing for the ordinary
// events (1 to 7), which pass in silence.
std::optional<std::string> commEventText(std::int16_t commEvent);

#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The text the user is shown for a line event; nothing for the ordinary
// events (1 to 7), which pass in silence. A device that stopped answering
// comes back as the next frequency is set: in the window's box, by its
// button; in the journal of a run without a window, by a client.
std::optional<std::string> commEventText(std::int16_t commEvent);
std::optional<std::string> commEventJournalText(std::int16_t commEvent);

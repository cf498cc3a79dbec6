#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A number as a stand-in unit reads it off a command: an optional minus, the
// digits, and after a point more digits, ending at the first character that
// does not fit (as the FY3200S notes describe a FeelTech's parsing).
struct StandInNumber
{
    bool negative = false;
    std::string_view whole; // digits before the point
    bool point = false;
    std::string_view fraction; // digits after it

    // The number in 10^-decimals, the fraction cut there; saturates far
    // beyond any unit's range.
    std::int64_t scaled(int decimals) const;
};

// Nothing when no digit comes first.
std::optional<StandInNumber> readStandInNumber(std::string_view text, bool signAllowed);

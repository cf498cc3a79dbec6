#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One command or query of a message, as IEEE 488.2 lays it out:
// ":FREQ:STEP 1 kHz" or "*OPC?".
struct ScpiUnit
{
    bool common = false;   // "*IDN?": outside the header tree
    bool absolute = false; // ":FREQ": from the root, not the previous path
    std::vector<std::string> mnemonics;
    bool query = false;
    std::vector<std::string> parameters; // trimmed, in order
};

// A unit that is not laid out as a header and parameters.
struct ScpiSyntaxError
{
};

using ScpiUnitReading = std::variant<ScpiUnit, ScpiSyntaxError>;

// A message (a line, its terminator gone) cut at the semicolons outside
// quotes into its units, each read; blank units are left out.
std::vector<ScpiUnitReading> readScpiMessage(std::string_view message);

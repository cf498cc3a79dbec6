#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One command or query of a message, as IEEE 488.2 lays it out:
// ":FREQ:STEP 1 kHz" or "*OPC?".
struct ScpiUnit
{
    bool common = false;   // "*IDN?", or a special header: outside the header tree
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

// Where the message that input begins with ends: its newline, outside
// quoted strings and block data (a block may hold newlines); npos while it
// has not all come.
std::size_t scpiMessageEnd(std::string_view input);

// Block data, as IEEE 488.2 writes it: "#<n><length><bytes>", n digits of
// length, or "#0<bytes>" to the end of the message (npos). How long it is,
// header included, where text begins with one.
std::optional<std::size_t> scpiBlockLength(std::string_view text);

// Whether a header outside IEEE 488.2's grammar is one a dialect reads as
// it stands ("IDN-SGLT-PRI", its '?' gone).
using ScpiSpecialHeader = std::function<bool(std::string_view header)>;

// A message (its terminator gone) cut at the semicolons outside quotes and
// block data into its units, each read; blank units are left out, and a
// special header is a unit of its own mnemonic, outside the header tree.
// They replace what units held, whose room is kept for them.
void readScpiMessage(std::string_view message, std::vector<ScpiUnitReading>& units,
                     const ScpiSpecialHeader& special = {});

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A frequency typed on the command line: a plain decimal number of hertz,
// optionally followed by a unit, "7074000", "7.074M", "7074k", "7.074MHz",
// "7074kHz", "7074000Hz" (unit letters in either case). Nothing else is
// read: no exponent, no group separators, no blanks inside.
std::optional<double> readHertzWithUnit(std::string_view text);

// An IF offset: the same with a sign ("9M", "-9M", "+455k", "-455000"), in
// whole hertz from -16,777,215 to 16,777,215; blanks around it are ignored.
std::optional<std::int32_t> readOffsetHertz(std::string_view text);

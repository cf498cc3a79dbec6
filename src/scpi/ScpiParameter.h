#pragma once

#include "ScpiError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The named values a numeric parameter may take instead of a number.
enum class ScpiKeyword
{
    Minimum,
    Maximum,
    Default,
    Up,
    Down,
};

// What a numeric parameter is counted in.
enum class ScpiQuantity
{
    Hertz,        // HZ, KHZ, MHZ (megahertz, as SCPI reads it), MAHZ, GHZ; bare: Hz
    Microhertz,   // the same suffixes, in micro-hertz (readScpiFrequency at a resolution)
    Microseconds, // S, MS, US; bare: seconds
    Microvolts,   // V, MV, UV; bare: volts
    Count,        // no suffix
};

using ScpiNumeric = std::variant<std::int64_t, ScpiKeyword, ScpiError>;

// A numeric parameter, NR1, NR2 or NR3 with its suffix, read exactly:
// "7.074 MHz", "7074kHz", "7.074E6 HZ", or a keyword (MINimum, MAXimum,
// DEFault, UP, DOWN; which of them a command takes is its own business).
// Rounded to the nearest hertz, microsecond, microvolt or unit, halves to the even
// neighbour, as every other reader of frequencies rounds them.
ScpiNumeric readScpiNumeric(std::string_view text, ScpiQuantity quantity);

// A frequency as readScpiNumeric reads hertz, in micro-hertz, rounded once
// to a line's resolution (10^resolutionPowerOfTen Hz, from -6 to 0): to the
// nearest hertz for the synthesizer (0), exactly as readScpiNumeric does.
ScpiNumeric readScpiFrequency(std::string_view text, int resolutionPowerOfTen);

// A decimal numeric parameter kept as written, for a value told back as the
// client gave it: NR1, NR2 or NR3 ("-0.25", "1.5E-3"), with one of the
// suffixes (in either case) or none. The number's text, its suffix left
// off; nothing when it is no such number.
std::optional<std::string_view> readScpiDecimalText(std::string_view text,
                                                    std::span<const std::string_view> suffixes);

// ON, OFF, 1 or 0 (a number rounded to 0 or not): true or false.
std::variant<bool, ScpiError> readScpiBoolean(std::string_view text);

// Whether text is a mnemonic of character data, written in SCPI's notation
// ("SWEep": "SWE" or "SWEEP", in either case).
bool isScpiMnemonic(std::string_view text, std::string_view notation);

// value × 10^powerOfTen in NR3 as instruments answer: "+7.07400000E+06",
// exactly (more digits where the value has them).
std::string formatNr3(std::int64_t value, int powerOfTen = 0);

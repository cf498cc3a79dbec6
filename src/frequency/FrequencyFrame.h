#pragma once

#include "FrequencyFields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The eight bytes that set the synthesizer: header 07 0C, then the 24-bit
// frequency as six nibbles, least significant first.
using FrequencyFrame = std::array<std::uint8_t, 8>;

inline constexpr std::int32_t kHighestFrequencyHz = 0xFFFFFF;

enum class FieldName
{
    MHz,
    KHz,
    Hz,
};

// A field that holds no number; the frequency cannot be computed.
struct FieldNotANumber
{
    FieldName field;
    bool empty;
    std::string text;
};

// The fields are numbers, but their total leaves the signed 32-bit range.
struct TotalOutOfRange
{
};

using FrequencyResult = std::variant<std::int32_t, FieldNotANumber, TotalOutOfRange>;

// MHz × 1,000,000 + kHz × 1000 + Hz, each field read exactly by the number
// reader, added exactly and rounded once to whole hertz, halves to even. A
// field of more than ten digits of hertz is out of range whatever the others
// say.
FrequencyResult computeFrequency(const FrequencyFields& fields,
                                 std::string_view localeDecimalPoint);

struct EncodedFrame
{
    std::string hexDigits; // six upper-case digits, most significant first
    FrequencyFrame frame;
};

// Nothing when the frequency has more than six hexadecimal digits, which is
// every negative value and every value above kHighestFrequencyHz.
std::optional<EncodedFrame> encodeFrame(std::int32_t frequencyHz);

// One hexadecimal digit ("0"–"9", "A"–"F") as the one-character text whose
// code is its value; anything else gives the character with code 0.
std::string HexToNibble(std::string_view digit);

// "-10,000,000": the value's digits grouped in threes with a separator.
std::string groupedDigits(std::int64_t value, std::string_view groupSeparator);

// The frequency a frame sets, or nothing when the bytes are not a frame this
// encoding writes.
std::optional<std::int32_t> decodeFrame(const FrequencyFrame& frame);

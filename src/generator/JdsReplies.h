#pragma once

#include "GeneratorModel.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The JDS6600 family's replies, one line each without its CR LF: what was
// read, or nothing when the line is not such a reply.
namespace jds {

// A write's answer: ":ok".
bool isAcknowledgement(std::string_view line);

// ":r23=100000,0.": a register and its fields, with or without zero padding.
struct RegisterReply
{
    int number = 0;
    std::vector<std::uint64_t> fields;
    // A field of more than one digit began with a zero, as the PSG9080's
    // replies do ("000010000000") and the JDS6600's do not.
    bool zeroPadded = false;
};
std::optional<RegisterReply> readRegister(std::string_view line);

// Register 00: the maximum in megahertz, as micro-hertz.
std::optional<std::int64_t> readMaximum(std::string_view line);
// The frequency register's "value,multiplier" in micro-hertz: multipliers
// 0–2 only choose the display's unit, 3 makes the value count a thousandth
// of the model's step, 4 a millionth (rounded to the micro-hertz, halves to
// even).
std::optional<std::int64_t> readFrequency(std::string_view line, const GeneratorModel& model);
// Millivolts, as micro-volts.
std::optional<std::int64_t> readAmplitude(std::string_view line, const GeneratorModel& model);
// Volts × 100 + 1000, as micro-volts.
std::optional<std::int64_t> readOffset(std::string_view line, const GeneratorModel& model);
// The outputs register: channel 1's and channel 2's, each 0 or 1.
std::optional<std::pair<bool, bool>> readOutputs(std::string_view line,
                                                 const GeneratorModel& model);
// Channel 1's waveform, 0 for sine.
std::optional<int> readWaveform(std::string_view line, const GeneratorModel& model);

} // namespace jds

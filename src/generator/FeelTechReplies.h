#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// FeelTech's replies, one line each without its LF: what was read, or
// nothing when the line is not such a reply (garbage, another reply).
namespace feeltech {

// A write's answer is the LF alone.
bool isAcknowledgement(std::string_view line);
// RMF: hertz with decimals of any width, "00001000.000000", in micro-hertz
// (a finer decimal rounded, halves to even).
std::optional<std::int64_t> readFrequency(std::string_view line);
// RMA: units of 0.1 mV, "25000", in micro-volts.
std::optional<std::int64_t> readAmplitude(std::string_view line);
// RMO: millivolts, a negative one as unsigned 32 bits ("4294965796" is
// -1.5 V), in micro-volts.
std::optional<std::int64_t> readOffset(std::string_view line);
// RMN: 0 off, anything else on (1 on the FY6900, 255 on the FY2300).
std::optional<bool> readOutput(std::string_view line);
// RMW: the waveform's index, 0 for sine.
std::optional<int> readWaveform(std::string_view line);
// UMO: the model, "FY6900-60M", blanks around it dropped.
std::optional<std::string> readModel(std::string_view line);

// The maximum a model's name tells, in micro-hertz: its "-NNM" suffix
// ("FY6900-60M", "FY8300S-20M"), else the two digits after FY23
// ("FY2350H"); nothing when it tells none.
std::optional<std::int64_t> maximumFromModel(std::string_view model);

} // namespace feeltech

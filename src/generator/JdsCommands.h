#pragma once

#include "GeneratorCommand.h"
#include "GeneratorModel.h"

#include <cstdint>
#include <optional>

// The JDS6600 family's commands for channel 1: ":w23=100000,0." or
// ":r23=0.", two-digit registers, CR LF, each sent in one write. The
// registers are the model's (registerBase); the values are rounded to its
// steps (halves to even).
namespace jds {

// Register 00 (the model's maximum) is where it is on every map.
inline constexpr int kModelRegister = 0;
// The offset register's zero: volts × 100 + 1000.
inline constexpr int kOffsetZero = 1000;

// Output is both channels' outputs together ("1,0"); the others are
// channel 1's, the frequency as "value,multiplier".
using Setting = GeneratorSetting;
int registerOf(const GeneratorModel& model, Setting setting);

// "value,0": the value in the model's step, multiplier 0 (the display's
// hertz). Nothing when negative or beyond twelve digits.
std::optional<GeneratorCommand> setFrequency(const GeneratorModel& model, std::int64_t microhertz);
GeneratorCommand setSine(const GeneratorModel& model);
// Millivolts; nothing when negative.
std::optional<GeneratorCommand> setAmplitude(const GeneratorModel& model, std::int64_t microvolts);
// Volts × 100 + 1000; nothing below -10 V, which the register cannot hold.
std::optional<GeneratorCommand> setOffset(const GeneratorModel& model, std::int64_t microvolts);
// Both channels' outputs are one register: channel 2's is written as it was
// read, so that switching channel 1 leaves it alone.
GeneratorCommand setOutputs(const GeneratorModel& model, bool channel1, bool channel2);

GeneratorCommand read(const GeneratorModel& model, Setting setting);
// Any register by number, as identification reads 00, 10, 13 and 20.
GeneratorCommand readRegister(int number);

} // namespace jds

#pragma once

#include "GeneratorModel.h"
#include "NumberReader.h"

#include <cstdint>

// Frequencies finer than a unit resolves, and out of its range.

namespace generatornotation {
// Micro-hertz, with the units the program reads hertz in: "7.074M",
// "1000.000001", "455kHz".
extern const NumberNotation kMicrohertz;
// Micro-volts from volts: "2.5", "-1.5".
extern const NumberNotation kMicrovolts;
} // namespace generatornotation

// A number in small steps to the nearest multiple of 10^stepPowerOfTen of
// them, halves to the even multiple, rounded once as the program rounds to
// the hertz (ExactNumber::rounded): what lies below the small step still
// decides a half. Saturates at ±ExactNumber::kFarOutOfRange.
std::int64_t roundedToStep(const ExactNumber& fine, int stepPowerOfTen);

// 10^exponent, for an exponent from 0 to 18.
std::int64_t powerOfTen(int exponent);

// A whole number of small units (micro-hertz, micro-volts) as the nearest
// count of 10^stepPowerOfTen of them, halves to even: what the unit is sent.
std::int64_t stepsOf(std::int64_t fine, int stepPowerOfTen);

// A frequency in micro-hertz rounded to the model's resolution.
std::int64_t roundedFrequency(const ExactNumber& microhertz, const GeneratorModel& model);

// Whether a unit reads back what was set: the set value rounded to the
// unit's step, and the read-back equal to it, or, where the unit is compared
// at a coarser step than it is set in (the FY2300's hertz), less than that
// step away from it.
bool readBackAgrees(std::int64_t held, std::int64_t set, int stepPowerOfTen,
                    int comparisonPowerOfTen);

// The steps a setting is set in and its read-back compared at, as powers of
// ten of its small unit (micro-hertz, micro-volts); 0 for the output and the
// waveform, which are counted in ones.
struct SettingSteps
{
    int step = 0;
    int comparison = 0;
};
SettingSteps settingSteps(const GeneratorModel& model, GeneratorSetting setting);

// A setting's value as the unit is sent it: rounded to the model's step,
// halves to even; the output 1 on or 0 off.
std::int64_t settableValue(const GeneratorModel& model, GeneratorSetting setting,
                           std::int64_t value);

enum class RangeCheck
{
    Within,
    BelowMinimum,
    AboveMaximum,
};

// A frequency against zero and the unit's maximum.
RangeCheck checkFrequency(std::int64_t microhertz, std::int64_t maximumMicrohertz);
// An amplitude against zero and the model's highest where known.
RangeCheck checkAmplitude(std::int64_t microvolts, const GeneratorModel& model);
// An offset against the model's limits where known.
RangeCheck checkOffset(std::int64_t microvolts, const GeneratorModel& model);

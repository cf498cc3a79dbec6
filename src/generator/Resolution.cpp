/*
 * Does the integer arithmetic that fits a wanted value to what a model can be set to. Rounding
 * goes through roundedToStep, which stepsOf, roundedFrequency and readBackAgrees share, so a value
 * sent and a value expected back are rounded alike. settingSteps turns a model's row into
 * exponents of the small unit, and settableValue applies them. The range checks stand apart: they
 * neither round nor clamp, so a caller must decide which value, rounded or not, it hands them.
 */
#include "Resolution.h"

namespace generatornotation {
namespace {
constexpr NumberUnit kMicrohertzUnits[] = {
    {"mhz", 12}, {"khz", 9}, {"hz", 6}, {"m", 12}, {"k", 9},
};
} // namespace

const NumberNotation kMicrohertz{kMicrohertzUnits, 6, false};
const NumberNotation kMicrovolts{{}, 6, false};
} // namespace generatornotation

std::int64_t powerOfTen(int exponent)
{
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

std::int64_t roundedToStep(const ExactNumber& fine, int stepPowerOfTen)
{
    // No coarser step to go to: only what lies below the small step is left to round.
    if (stepPowerOfTen <= 0) {
        return fine.rounded();
    }
    // The coarse steps and which part of one lies beyond them, told as the
    // number reader tells it, so that its one rounding decides.
    const std::int64_t step = powerOfTen(stepPowerOfTen);
    // The sign is held apart in negative, so steps is a magnitude and the remainder is not below
    // zero.
    const std::int64_t remainder = fine.steps % step;
    const bool beyondTheFineSteps = fine.below != BelowStep::Nothing;
    ExactNumber coarse{fine.steps / step, BelowStep::Nothing, fine.negative};
    if (remainder == 0) {
        coarse.below = beyondTheFineSteps ? BelowStep::LessThanHalf : BelowStep::Nothing;
    } else if (2 * remainder < step) {
        coarse.below = BelowStep::LessThanHalf;
    } else if (2 * remainder == step) {
        // An exact half goes to even, but anything beyond the fine steps tips it over: with a step
        // of 10^4, 25000 gives 20000, while 25000 and a trace gives 30000.
        coarse.below = beyondTheFineSteps ? BelowStep::MoreThanHalf : BelowStep::Half;
    } else {
        coarse.below = BelowStep::MoreThanHalf;
    }
    const std::int64_t rounded = coarse.rounded();
    const std::int64_t far = ExactNumber::kFarOutOfRange;
    // Tested by division before multiplying, so that rounded * step cannot overflow.
    if (rounded > far / step) {
        return far;
    }
    if (rounded < -far / step) {
        return -far;
    }
    return rounded * step;
}

std::int64_t stepsOf(std::int64_t fine, int stepPowerOfTen)
{
    const std::int64_t far = ExactNumber::kFarOutOfRange;
    // The range is tested before negating, because the lowest 64-bit integer has no positive
    // counterpart; beyond it the magnitude becomes far and the sign is kept.
    const ExactNumber exact{fine < -far || fine > far ? far : (fine < 0 ? -fine : fine),
                            BelowStep::Nothing, fine < 0};
    return roundedToStep(exact, stepPowerOfTen) / powerOfTen(stepPowerOfTen);
}

std::int64_t roundedFrequency(const ExactNumber& microhertz, const GeneratorModel& model)
{
    // The model's exponent counts from hertz and the steps are micro-hertz, hence the 6: a
    // resolution of -2 becomes a step of 10^4.
    return roundedToStep(microhertz, model.resolutionPowerOfTen + 6);
}

bool readBackAgrees(std::int64_t held, std::int64_t set, int stepPowerOfTen,
                    int comparisonPowerOfTen)
{
    const std::int64_t expected = roundedToStep(
        ExactNumber{set < 0 ? -set : set, BelowStep::Nothing, set < 0}, stepPowerOfTen);
    const std::int64_t apart = held > expected ? held - expected : expected - held;
    // With step 0 and comparison 6, a set 1000250000 agrees with a held 1001000000 (750000 apart)
    // but not with 1001250000, a full 1000000 apart.
    return comparisonPowerOfTen > stepPowerOfTen ? apart < powerOfTen(comparisonPowerOfTen)
                                                 : apart == 0;
}

RangeCheck checkFrequency(std::int64_t microhertz, std::int64_t maximumMicrohertz)
{
    if (microhertz < 0) {
        return RangeCheck::BelowMinimum;
    }
    return microhertz > maximumMicrohertz ? RangeCheck::AboveMaximum : RangeCheck::Within;
}

RangeCheck checkAmplitude(std::int64_t microvolts, const GeneratorModel& model)
{
    if (microvolts < 0) {
        return RangeCheck::BelowMinimum;
    }
    // A model without a known highest amplitude passes whatever is not negative; the limit itself
    // is within.
    return model.highestAmplitudeMicrovolts && microvolts > *model.highestAmplitudeMicrovolts
               ? RangeCheck::AboveMaximum
               : RangeCheck::Within;
}

RangeCheck checkOffset(std::int64_t microvolts, const GeneratorModel& model)
{
    if (!model.offsetLimits) {
        return RangeCheck::Within;
    }
    if (microvolts < model.offsetLimits->lowestMicrovolts) {
        return RangeCheck::BelowMinimum;
    }
    return microvolts > model.offsetLimits->highestMicrovolts ? RangeCheck::AboveMaximum
                                                              : RangeCheck::Within;
}

SettingSteps settingSteps(const GeneratorModel& model, GeneratorSetting setting)
{
    switch (setting) {
    case GeneratorSetting::Frequency:
        return {model.resolutionPowerOfTen + 6, model.comparisonPowerOfTen + 6};
    case GeneratorSetting::Amplitude:
        return {model.amplitudeStepPowerOfTen, model.amplitudeStepPowerOfTen};
    case GeneratorSetting::Offset:
        return {model.offsetStepPowerOfTen, model.offsetStepPowerOfTen};
    case GeneratorSetting::Output:
    case GeneratorSetting::Waveform:
        break;
    }
    return {};
}

std::int64_t settableValue(const GeneratorModel& model, GeneratorSetting setting,
                           std::int64_t value)
{
    // Any non-zero value counts as on; the step of 0 given for the output would let a 5 through as
    // 5.
    if (setting == GeneratorSetting::Output) {
        return value != 0 ? 1 : 0;
    }
    const int step = settingSteps(model, setting).step;
    return stepsOf(value, step) * powerOfTen(step);
}

/*
 * Judges a set from two reply lines, the answer to the write and the answer to the read after it.
 * judgeSet looks for silence first, then for lines that cannot be read, and only then compares
 * values, so a contradiction is told only when both lines made sense. readSetting picks the
 * family's reader and brings each result to one 64-bit form, which lets a single comparison serve
 * both families. unit.model is dereferenced throughout and must not be null.
 */
#include "SetTruth.h"

#include "FeelTechReplies.h"
#include "JdsReplies.h"
#include "Resolution.h"

namespace {

// Brings a narrower result to the common type while keeping "nothing" apart from a value of zero.
template <typename T> std::optional<std::int64_t> widened(const std::optional<T>& value)
{
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

std::optional<std::int64_t> feelTechSetting(GeneratorSetting setting, std::string_view line)
{
    switch (setting) {
    case GeneratorSetting::Output:
        return widened(feeltech::readOutput(line));
    case GeneratorSetting::Waveform:
        return widened(feeltech::readWaveform(line));
    case GeneratorSetting::Frequency:
        return feeltech::readFrequency(line);
    case GeneratorSetting::Amplitude:
        return feeltech::readAmplitude(line);
    case GeneratorSetting::Offset:
        return feeltech::readOffset(line);
    }
    return std::nullopt;
}

std::optional<std::int64_t> jdsSetting(const GeneratorModel& model, GeneratorSetting setting,
                                       std::string_view line)
{
    switch (setting) {
    case GeneratorSetting::Output: {
        const auto outputs = jds::readOutputs(line, model);
        // The reply tells a pair of outputs; the setting concerns the first alone.
        return outputs ? std::optional<std::int64_t>(outputs->first) : std::nullopt;
    }
    case GeneratorSetting::Waveform:
        return widened(jds::readWaveform(line, model));
    case GeneratorSetting::Frequency:
        return jds::readFrequency(line, model);
    case GeneratorSetting::Amplitude:
        return jds::readAmplitude(line, model);
    case GeneratorSetting::Offset:
        return jds::readOffset(line, model);
    }
    return std::nullopt;
}

bool isAcknowledgement(const IdentifiedGenerator& unit, std::string_view line)
{
    return unit.model->family == GeneratorFamily::FeelTech ? feeltech::isAcknowledgement(line)
                                                           : jds::isAcknowledgement(line);
}

} // namespace

std::optional<std::int64_t> readSetting(const IdentifiedGenerator& unit, GeneratorSetting setting,
                                        std::string_view line)
{
    return unit.model->family == GeneratorFamily::FeelTech ? feelTechSetting(setting, line)
                                                           : jdsSetting(*unit.model, setting, line);
}

SetTruth judgeSet(const IdentifiedGenerator& unit, GeneratorSetting setting, std::int64_t set,
                  AwaitedReply acknowledgement, AwaitedReply readBack)
{
    // Both lines must be there before either is dereferenced below; one missing is enough for
    // silence, even if the other is garbage.
    if (!acknowledgement || !readBack) {
        return SetFailed{LineFault::Silence, std::nullopt};
    }
    const std::optional<std::int64_t> held = readSetting(unit, setting, *readBack);
    // A readable value does not make up for a bad acknowledgement, and is not passed on in held.
    if (!isAcknowledgement(unit, *acknowledgement) || !held) {
        return SetFailed{LineFault::Garbage, std::nullopt};
    }
    const bool onOff = setting == GeneratorSetting::Output;
    const auto [step, comparison] = settingSteps(*unit.model, setting);
    // The output is reduced to 0 or 1 first, so a set of 5 agrees with a held 1. Its steps are 0,
    // as the waveform's are, which makes the comparison exact.
    if (!readBackAgrees(*held, onOff ? set != 0 : set, step, comparison)) {
        return SetFailed{LineFault::Contradiction, held};
    }
    // The unit's own reading is returned, which can differ from the set value by rounding or by a
    // coarser comparison.
    return UnitHolds{*held};
}

/*
 * Chooses the family's command builder for a setting, to write it or to read it back. Values are
 * handed on as they come, without rounding or range checks here, so those belong before the call.
 * An empty optional from commandToSet means there is nothing to send.
 */
#include "UnitCommands.h"

#include "FeelTechCommands.h"
#include "JdsCommands.h"

namespace {

std::optional<GeneratorCommand> feelTechSet(const IdentifiedGenerator& unit,
                                            GeneratorSetting setting, std::int64_t value)
{
    switch (setting) {
    case GeneratorSetting::Output:
        return feeltech::setOutput(value != 0);
    case GeneratorSetting::Waveform:
        // Sine, as 0, is the one waveform that can be written; any other value gives no command.
        return value == 0 ? std::optional(feeltech::setSine()) : std::nullopt;
    case GeneratorSetting::Frequency:
        // The number's format is taken from the identified unit, not from its model's row.
        return feeltech::setFrequency(unit.format, value);
    case GeneratorSetting::Amplitude:
        return feeltech::setAmplitude(value);
    case GeneratorSetting::Offset:
        return feeltech::setOffset(value);
    }
    return std::nullopt;
}

std::optional<GeneratorCommand> jdsSet(const IdentifiedGenerator& unit, GeneratorSetting setting,
                                       std::int64_t value)
{
    const GeneratorModel& model = *unit.model;
    switch (setting) {
    case GeneratorSetting::Output:
        // The builder takes both outputs at once, so the second is passed as the unit's record has
        // it and switching the first leaves it alone. Without a record it is passed as off.
        return jds::setOutputs(model, value != 0, unit.outputs && unit.outputs->second);
    case GeneratorSetting::Waveform:
        return value == 0 ? std::optional(jds::setSine(model)) : std::nullopt;
    case GeneratorSetting::Frequency:
        return jds::setFrequency(model, value);
    case GeneratorSetting::Amplitude:
        return jds::setAmplitude(model, value);
    case GeneratorSetting::Offset:
        return jds::setOffset(model, value);
    }
    return std::nullopt;
}

} // namespace

std::optional<GeneratorCommand> commandToSet(const IdentifiedGenerator& unit,
                                             GeneratorSetting setting, std::int64_t value)
{
    // Whatever is not FeelTech is treated as JDS here, while commandToRead tests for JDS and
    // treats the rest as FeelTech; a new family needs a branch in both.
    return unit.model->family == GeneratorFamily::FeelTech ? feelTechSet(unit, setting, value)
                                                           : jdsSet(unit, setting, value);
}

GeneratorCommand commandToRead(const IdentifiedGenerator& unit, GeneratorSetting setting)
{
    if (unit.model->family == GeneratorFamily::Jds6600) {
        return jds::read(*unit.model, setting);
    }
    // Pairs each setting with its FeelTech read; a setting added to the enumeration needs a row
    // here, or the loop falls through to an empty command.
    constexpr std::pair<GeneratorSetting, feeltech::Read> kReads[] = {
        {GeneratorSetting::Output, feeltech::Read::Output},
        {GeneratorSetting::Waveform, feeltech::Read::Waveform},
        {GeneratorSetting::Frequency, feeltech::Read::Frequency},
        {GeneratorSetting::Amplitude, feeltech::Read::Amplitude},
        {GeneratorSetting::Offset, feeltech::Read::Offset},
    };
    for (const auto& [kind, read] : kReads) {
        if (kind == setting) {
            return feeltech::read(read);
        }
    }
    return {};
}

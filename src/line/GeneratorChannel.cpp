/*
 * Maps remote channel settings to the driver's and back through one table, and works out the range
 * a client may be told. A known model's own limits come first; without them the whole model table
 * is searched for the widest.
 */
#include "GeneratorChannel.h"

#include "ModelTable.h"

#include <algorithm>

namespace {

struct SettingPair
{
    ScpiChannelSetting channel;
    GeneratorSetting own;
};
constexpr SettingPair kSettings[] = {
    {ScpiChannelSetting::Amplitude, GeneratorSetting::Amplitude},
    {ScpiChannelSetting::Offset, GeneratorSetting::Offset},
    {ScpiChannelSetting::Output, GeneratorSetting::Output},
    {ScpiChannelSetting::Waveform, GeneratorSetting::Waveform},
};

ScpiChannelRange widestAmplitude()
{
    ScpiChannelRange widest;
    for (const GeneratorModel& model : generatorModels()) {
        // A model without a stated amplitude counts as 0 and so cannot narrow the result.
        widest.highest = std::max(widest.highest, model.highestAmplitudeMicrovolts.value_or(0));
    }
    return widest;
}

ScpiChannelRange widestOffset()
{
    ScpiChannelRange widest;
    for (const GeneratorModel& model : generatorModels()) {
        if (model.offsetLimits) {
            // Each end is widened on its own: models of -10 to 5 V and -5 to 10 V together give
            // -10 to 10 V, which neither allows alone.
            widest.lowest = std::min(widest.lowest, model.offsetLimits->lowestMicrovolts);
            widest.highest = std::max(widest.highest, model.offsetLimits->highestMicrovolts);
        }
    }
    return widest;
}

} // namespace

GeneratorSetting generatorSettingOf(ScpiChannelSetting setting)
{
    // The result is not checked against the end, so every ScpiChannelSetting needs a row in
    // kSettings.
    return std::ranges::find(kSettings, setting, &SettingPair::channel)->own;
}

std::optional<ScpiChannelSetting> channelSettingOf(GeneratorSetting setting)
{
    const auto* found = std::ranges::find(kSettings, setting, &SettingPair::own);
    // Settings without a row, such as the frequency, give nullopt.
    return found == std::end(kSettings) ? std::nullopt : std::optional(found->channel);
}

ScpiChannelRange channelRangeOf(ScpiChannelSetting setting, const GeneratorModel* model)
{
    switch (setting) {
    case ScpiChannelSetting::Amplitude:
        if (model && model->highestAmplitudeMicrovolts) {
            return {0, *model->highestAmplitudeMicrovolts};
        }
        return widestAmplitude();
    case ScpiChannelSetting::Offset:
        if (model && model->offsetLimits) {
            return {model->offsetLimits->lowestMicrovolts, model->offsetLimits->highestMicrovolts};
        }
        return widestOffset();
    case ScpiChannelSetting::Output:
        // Off and on, as numbers.
        return {0, 1};
    case ScpiChannelSetting::Waveform:
        break;
    }
    return {0, 0}; // the sine alone
}

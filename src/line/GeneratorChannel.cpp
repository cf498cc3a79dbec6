#include "GeneratorChannel.h"

#include "ModelTable.h"

#include <algorithm>

namespace {

ScpiChannelRange widestAmplitude()
{
    ScpiChannelRange widest;
    for (const GeneratorModel& model : generatorModels()) {
        widest.highest = std::max(widest.highest, model.highestAmplitudeMicrovolts.value_or(0));
    }
    return widest;
}

ScpiChannelRange widestOffset()
{
    ScpiChannelRange widest;
    for (const GeneratorModel& model : generatorModels()) {
        if (model.offsetLimits) {
            widest.lowest = std::min(widest.lowest, model.offsetLimits->lowestMicrovolts);
            widest.highest = std::max(widest.highest, model.offsetLimits->highestMicrovolts);
        }
    }
    return widest;
}

} // namespace

GeneratorSetting generatorSettingOf(ScpiChannelSetting setting)
{
    switch (setting) {
    case ScpiChannelSetting::Amplitude:
        return GeneratorSetting::Amplitude;
    case ScpiChannelSetting::Offset:
        return GeneratorSetting::Offset;
    case ScpiChannelSetting::Output:
        return GeneratorSetting::Output;
    case ScpiChannelSetting::Waveform:
        break;
    }
    return GeneratorSetting::Waveform;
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
        return {0, 1};
    case ScpiChannelSetting::Waveform:
        break;
    }
    return {0, 0}; // the sine alone
}

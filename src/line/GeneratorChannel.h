#pragma once

#include "GeneratorModel.h"
#include "ScpiTarget.h"

#include <optional>

// A remote client's channel setting as the generators' driver knows it,
// and back (the frequency is no channel setting).
GeneratorSetting generatorSettingOf(ScpiChannelSetting setting);
std::optional<ScpiChannelSetting> channelSettingOf(GeneratorSetting setting);

// What a remote client may set a channel setting of a generator to: the
// model's limits once the unit is known (model); before, and where the
// public descriptions give a model none, the widest any known model allows,
// so that MINimum and MAXimum say something true of some unit. The driver
// refuses what lies past the unit's own, once it is known.
ScpiChannelRange channelRangeOf(ScpiChannelSetting setting, const GeneratorModel* model);

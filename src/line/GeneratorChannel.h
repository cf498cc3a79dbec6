#pragma once

#include "GeneratorModel.h"
#include "ScpiTarget.h"

// A remote client's channel setting as the generators' driver knows it.
GeneratorSetting generatorSettingOf(ScpiChannelSetting setting);

// What a remote client may set a channel setting of a generator to: the
// model's limits once the unit is known (model); before, and where the
// public descriptions give a model none, the widest any known model allows,
// so that MINimum and MAXimum say something true of some unit. The driver
// refuses what lies past the unit's own, once it is known.
ScpiChannelRange channelRangeOf(ScpiChannelSetting setting, const GeneratorModel* model);

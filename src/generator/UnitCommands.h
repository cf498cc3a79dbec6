#pragma once

#include "GeneratorCommand.h"
#include "IdentifiedGenerator.h"

#include <cstdint>
#include <optional>

// The command that sets or reads a setting on an identified unit, in its
// family's terms (FeelTechCommands, JdsCommands). Nothing when the value
// cannot be written: negative where it cannot be, beyond the digits.
std::optional<GeneratorCommand> commandToSet(const IdentifiedGenerator& unit,
                                             GeneratorSetting setting, std::int64_t value);
GeneratorCommand commandToRead(const IdentifiedGenerator& unit, GeneratorSetting setting);

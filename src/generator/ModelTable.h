#pragma once

#include "GeneratorModel.h"

#include <optional>
#include <span>
#include <string_view>

// Every model orlend knows, one row each.
std::span<const GeneratorModel> generatorModels();

// The row of that family named so ("fy6900", "psg9080"; either case), or
// nothing.
const GeneratorModel* findGeneratorModel(GeneratorFamily family, std::string_view name);

// "feeltech", "jds6600" (either case), or nothing.
std::optional<GeneratorFamily> findGeneratorFamily(std::string_view name);
std::string_view familyName(GeneratorFamily family);

#pragma once

#include "GeneratorModel.h"

#include <cstdint>
#include <span>
#include <string_view>

// The generators the simulator stands in for, written from the public
// descriptions of their protocols (docs/generators.md), not from a unit.
// The names and maxima come from orlend's model table; what the protocol
// does on the line (the number format, the register map, the steps, the
// padding) is written here again, apart from orlend's encoders and readers,
// so that the two check each other.
struct StandInModel
{
    std::string_view name; // --model
    const GeneratorModel* model;

    // FeelTech
    std::string_view modelAnswer; // UMO
    FeelTechFormat format = FeelTechFormat::HertzWithPoint;
    int outputOnAnswer = 1;        // RMN: 1 on the FY6900, 255 on the FY2300
    bool fractionReadsOff = false; // the FY2300's read-back fraction

    // JDS
    int outputsRegister = 20;
    std::int64_t microhertzPerValue = 10'000; // 0.01 Hz; the PSG9080's 0.001 Hz
    bool zeroPadded = false;                  // the PSG9080's replies
    std::int64_t highestOffsetCode = 1999;    // volts × 100 + 1000
};

std::span<const StandInModel> standInModels();
// The variant of that family named so, or nothing; "" names the family's first.
const StandInModel* findStandInModel(GeneratorFamily family, std::string_view name);

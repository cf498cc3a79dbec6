#pragma once

#include "GeneratorCommand.h"
#include "GeneratorModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// How the model was chosen, for the user to be told.
enum class ModelChoice
{
    NamedByUser,       // FAMILY:MODEL
    ToldByUnit,        // FeelTech's UMO answer, the JDS's register map
    ZeroPaddedReplies, // a shifted JDS map whose replies are zero-padded: the PSG9080
    UnpaddedReplies,   // a shifted JDS map whose replies are not: the 80 MHz Koolertron
};

// A unit found to be a known model: what may now be written to it.
struct IdentifiedGenerator
{
    const GeneratorModel* model = nullptr;
    ModelChoice choice = ModelChoice::ToldByUnit;
    std::string modelName; // as the unit told it (FeelTech's UMO), else empty
    std::int64_t maximumMicrohertz = 0;
    bool maximumToldByUnit = false;                         // else the row's
    FeelTechFormat format = FeelTechFormat::HertzWithPoint; // FeelTech: as the unit took it
    // JDS: both outputs as read, channel 2's to be written back with channel 1's.
    std::optional<std::pair<bool, bool>> outputs;
};

enum class IdentificationFailure
{
    NoAnswer,          // silence, garbage or another family's answer
    UnknownModel,      // a FeelTech answer naming no known model
    NoFrequencyFormat, // the frequency written read back in neither format
};

struct NotIdentified
{
    GeneratorFamily family;
    IdentificationFailure failure;
    std::string modelName; // UnknownModel: as the unit told it
};

// Send this and wait for its reply (or its timeout).
struct SendCommand
{
    GeneratorCommand command;
};

using IdentificationStep = std::variant<SendCommand, IdentifiedGenerator, NotIdentified>;

#pragma once

#include "GeneratorModel.h"
#include "IdentifiedGenerator.h"
#include "PortFailure.h"
#include "SetTruth.h"

#include <cstdint>
#include <optional>
#include <string>

// Why a setting was not written to a generator at all.
struct GeneratorRefusal
{
    enum class Reason
    {
        PortNotOpened, // port says why
        BelowMinimum,  // below zero, or the model's lowest offset
        AboveMaximum,  // above the unit's maximum frequency, or the model's limit
        NotWritable,   // a value the family's commands cannot carry
        QueueFull,     // the transmit queue has no room for the command
    };
    Reason reason;
    std::optional<PortFailure> port = std::nullopt;
};

// A setting's command went to the port.
struct GeneratorWritten
{
    GeneratorSetting setting;
    std::int64_t value; // as the unit was sent it, at its step (GeneratorSetting's units)
    std::string device;
};

// What became of a setting handed to the generator's driver: the caller's
// own, or a newer value of the same setting that replaced it while it waited.
struct GeneratorFate
{
    enum class Kind
    {
        Holds,         // acknowledged, and value is what the unit reads back
        Stalled,       // a reply did not come within its timeout
        LineError,     // a reply that is garbage or contradicts the set (fault)
        NotIdentified, // the unit did not answer as its family does (unidentified)
        Lost,          // the port closed while a reply was awaited
        Refused,       // not written (refusal)
    };
    Kind kind;
    GeneratorSetting setting;
    // Holds: what the unit holds, at its resolution; LineError by
    // contradiction: what it holds instead.
    std::optional<std::int64_t> value = std::nullopt;
    std::optional<LineFault> fault = std::nullopt;
    std::optional<NotIdentified> unidentified = std::nullopt;
    std::optional<GeneratorRefusal> refusal = std::nullopt;
    // Stalled: which stall of the line this was (counted from 1), so that a
    // caller who had several settings in it tells the user once.
    std::uint64_t stallNumber = 0;
    // The device the command went to (or the one that refused it).
    std::string device = {};
};

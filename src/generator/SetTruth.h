#pragma once

#include "IdentifiedGenerator.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

// What a set came to, from the unit's answer to the write and its answer to
// the read that followed (commandToRead): the unit holds the value set, at
// its resolution, or the line failed. Values as GeneratorSetting says.

// An awaited reply line, or nothing when its timeout passed.
using AwaitedReply = std::optional<std::string_view>;

// The unit holds what was set: the value as it reads it back.
struct UnitHolds
{
    std::int64_t value;
};

enum class LineFault
{
    Silence,       // no answer within the timeout
    Garbage,       // an answer that is not the one asked for
    Contradiction, // the read-back is another value
};

struct SetFailed
{
    LineFault fault;
    std::optional<std::int64_t> held; // Contradiction: what the unit holds
};

using SetTruth = std::variant<UnitHolds, SetFailed>;

// The read-back is compared with the value set, rounded to the unit's step
// (readBackAgrees): within a hertz on the FY2300, whose fraction reads back
// otherwise; exactly elsewhere, for the output whether on or off.
SetTruth judgeSet(const IdentifiedGenerator& unit, GeneratorSetting setting, std::int64_t set,
                  AwaitedReply acknowledgement, AwaitedReply readBack);

// A read-back alone, as the unit's value, or nothing when garbage.
std::optional<std::int64_t> readSetting(const IdentifiedGenerator& unit, GeneratorSetting setting,
                                        std::string_view line);

#pragma once

#include "SetOutcome.h"

#include <cstdint>
#include <optional>
#include <string>

// What became of a frame handed to the pacer.
struct FrameFate
{
    enum class Kind
    {
        Left,     // it, or a newer frame that replaced it, left the port
        NotTaken, // the line took nothing for a second; the frame is dropped
        Lost,     // the device went before the frame had left
        Refused,  // the write itself was refused (the port could not reopen)
    };
    Kind kind;
    // Left: the dial that left, the caller's own or the newer one.
    std::int32_t frequencyHz = 0;
    // Refused: what refused it.
    std::optional<SetOutcome> refusal = std::nullopt;
    // NotTaken: which stall of the line this was (counted from 1), so that a
    // caller who had several frames in it tells the user once.
    std::uint64_t stallNumber = 0;
    // The device the frame went to (or was refused by): the port in use when
    // it was written, whatever port is in use when the caller hears of it.
    std::string device = {};
};

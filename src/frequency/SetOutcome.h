#pragma once

#include "FrequencyCommand.h"
#include "PortFailure.h"

#include <cstdint>
#include <variant>

// The frame went to the port; the synthesizer now outputs frequencyHz.
struct FrameSent
{
    std::int32_t frequencyHz;
};

// The frequency is negative, above kHighestFrequencyHz, or not even a 32-bit
// number: to the user all the same mistake.
struct OutOfRange
{
};

// The port's transmit queue has no room for a whole frame: the line is not
// taking data.
struct TransmitQueueFull
{
};

// What one attempt to set the frequency came to. Nothing of the frame was
// written unless it is FrameSent.
using SetOutcome =
    std::variant<FrameSent, FieldNotANumber, OutOfRange, PortFailure, TransmitQueueFull>;

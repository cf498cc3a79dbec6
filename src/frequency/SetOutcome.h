#pragma once

#include "FrequencyFrame.h"
#include "PortFailure.h"

#include <cstdint>
#include <optional>
#include <variant>

// The frame went to the port; the synthesizer now outputs wireHz, which is
// the dial frequencyHz through the synthesizer's setup.
struct FrameSent
{
    std::int32_t frequencyHz;
    std::int32_t wireHz = frequencyHz;
};

// The frequency is negative, above kHighestFrequencyHz, or not even a 32-bit
// number: to the user all the same mistake. With a setup other than the
// identity, the dial and the wire frequency it would give.
struct OutOfRange
{
    struct Through
    {
        std::int64_t dialHz;
        std::int64_t wireHz;
    };
    std::optional<Through> through;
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

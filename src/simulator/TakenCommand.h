#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a stand-in generator made of one command line, for the simulator to
// print and answer.
struct TakenCommand
{
    enum class Kind
    {
        Set,
        Read,
        Ignored, // not a command the unit knows: no reply, as on the units
    };

    std::string text; // the line without its end
    Kind kind = Kind::Ignored;
    // "frequency", "amplitude", "offset", "output", "waveform", "model", or
    // "register NN" for the JDS's other registers.
    std::string setting;
    // What a set left in the unit: micro-hertz, micro-volts, 1 on or 0 off,
    // the waveform's index.
    std::optional<std::int64_t> value;
    std::string reply; // with its line end; empty when Ignored
};

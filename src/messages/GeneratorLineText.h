#pragma once

#include "GeneratorFate.h"
#include "IdentifiedGenerator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the user is told of a generator's line, in the window and on the
// command line alike: the model found, and a setting the line failed (the
// unit did not answer as its family does, stalled, or answered otherwise
// than the set asked for).
namespace GeneratorLineText {
// "The generator on /dev/ttyUSB0 is a FY6900-60M, up to 60 MHz.", and where
// two models are alike which was taken, why, and how to choose the other.
std::string modelFound(const IdentifiedGenerator& unit, const std::string& device);
// Nothing for a setting the unit holds, a port lost (its own event tells of
// it) or a refusal (told as the synthesizer's are).
std::optional<std::string> lineFailure(const GeneratorFate& fate);
// "Outputting 1,000.02 Hz": what the unit holds, at its resolution (a power
// of ten of a hertz), as the synthesizer's status line says its frequency.
std::string holding(std::int64_t microhertz, int resolutionPowerOfTen,
                    std::string_view groupSeparator);
// A frequency above the model's maximum, in the words the synthesizer's
// range box uses for its own limit.
std::string outOfRange(std::int64_t highestMicrohertz);
} // namespace GeneratorLineText

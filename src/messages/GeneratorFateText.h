#pragma once

#include "GeneratorFate.h"

#include <optional>
#include <string>

// What the user is told when a generator's line failed a setting, in the
// window's boxes and on the command line alike: the unit did not answer as
// its family does, stalled, or answered otherwise than the set asked for.
namespace GeneratorFateText {
// Nothing for a setting the unit holds, a port lost (its own event tells of
// it) or a refusal (told as the synthesizer's are).
std::optional<std::string> lineFailure(const GeneratorFate& fate);
} // namespace GeneratorFateText

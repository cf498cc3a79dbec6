#pragma once

#include "FrequencyFrame.h"
#include "SynthesizerSetup.h"

#include <cstdint>
#include <optional>
#include <string_view>

// What one step of the digit at characterIndex of a field's text is worth in
// hertz: over the hundreds digit of the Hz field, 100. The text may hold a
// decimal point ("7.074" in the MHz field: its "0" is worth 100,000).
// Nothing where that character is no digit, or a digit worth less than 1 Hz.
std::optional<std::int64_t> digitPlaceHz(FieldName field, std::string_view text, int characterIndex,
                                         char decimalPoint);

// dialHz moved by steps of placeHz, carrying and borrowing across the
// fields as a sum does, and stopping at the ends of range.
std::int64_t stepFrequency(std::int64_t dialHz, std::int64_t placeHz, int steps,
                           const DialRange& range);

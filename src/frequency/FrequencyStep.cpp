/*
 * Turns a character position in a frequency field into the hertz that digit is worth, then moves a
 * dial by a number of such steps. The value from digitPlaceHz is meant as the placeHz of
 * stepFrequency, and both are pure functions with no shared state.
 */
#include "FrequencyStep.h"

#include <algorithm>

namespace {

std::int64_t unitHz(FieldName field)
{
    switch (field) {
    case FieldName::MHz:
        return 1'000'000;
    case FieldName::KHz:
        return 1'000;
    case FieldName::Hz:
        break;
    }
    return 1;
}

} // namespace

std::optional<std::int64_t> digitPlaceHz(FieldName field, std::string_view text, int characterIndex,
                                         char decimalPoint)
{
    if (characterIndex < 0 || static_cast<std::size_t>(characterIndex) >= text.size()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(characterIndex);
    if (text[index] < '0' || text[index] > '9') {
        return std::nullopt;
    }
    // Without a decimal point the point counts as the end of the text, so every digit is a whole
    // one.
    const std::size_t point = std::min(text.find(decimalPoint), text.size());
    std::int64_t place = unitHz(field);
    if (index < point) {
        // Whole digits: one power of ten for each digit between it and the
        // point. Too far left to be any frequency: nothing.
        for (std::size_t digit = index + 1; digit < point; ++digit) {
            // Other characters, such as group separators, are passed over and do not change the
            // place.
            if (text[digit] >= '0' && text[digit] <= '9') {
                if (place > 100'000'000'000) {
                    return std::nullopt;
                }
                place *= 10;
            }
        }
        return place;
    }
    // In "7.0740" of the MHz field the last digit is worth 1,000,000 / 10,000 = 100 Hz.
    for (std::size_t digit = point + 1; digit <= index; ++digit) {
        if (text[digit] >= '0' && text[digit] <= '9') {
            if (place % 10 != 0) {
                return std::nullopt; // below a hertz
            }
            place /= 10;
        }
    }
    return place;
}

std::int64_t stepFrequency(std::int64_t dialHz, std::int64_t placeHz, int steps,
                           const DialRange& range)
{
    const std::int64_t moved = dialHz + placeHz * steps;
    // std::clamp needs lowestHz to be no greater than highestHz.
    return std::clamp(moved, range.lowestHz, range.highestHz);
}

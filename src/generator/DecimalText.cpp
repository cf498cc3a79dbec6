/*
 * Turns integers into fixed-width or fixed-point decimal text without floating point, so no digit
 * is lost to rounding.
 */
#include "DecimalText.h"

std::string paddedDigits(std::int64_t value, std::size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

std::string decimalText(std::int64_t value, int decimals)
{
    // Negated as unsigned, because the lowest 64-bit value has no positive signed counterpart.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        // The remainder loses its leading zeros: 1005 with 3 decimals leaves "5", padded to
        // "1.005".
        text +=
            "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

#pragma once

#include <cstdint>
#include <string>

// "-1.500": a whole number of 10^-decimals as a decimal text with exactly
// that many decimals, the sign only when negative.
std::string decimalText(std::int64_t value, int decimals);

// "00001000": the digits of a non-negative value, zero-padded to width.
std::string paddedDigits(std::int64_t value, std::size_t width);

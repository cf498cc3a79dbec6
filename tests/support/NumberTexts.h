#pragma once

#include <cstdint>

// Texts a person or a client gives for a frequency, in megahertz, and the
// whole hertz they mean wherever they are given: the window's fields, the
// command line, rigctl, SCPI. Halves go to the even neighbour.
struct NumberText
{
    const char* name;
    const char* megahertz;
    std::int32_t hertz;
};

inline constexpr NumberText kNumberTexts[] = {
    {"a whole number of hertz", "7.074", 7'074'000},
    {"half a hertz, odd neighbour", "1.0000005", 1'000'000},
    {"half a hertz, even neighbour", "1.0000015", 1'000'002},
    {"half a hertz above a kilohertz", "0.0010005", 1'000},
    {"half a hertz above an odd kilohertz", "0.0010015", 1'002},
    {"below half", "7.0740004", 7'074'000},
    {"above half", "7.0740006", 7'074'001},
    {"what a double prints for 1.001 MHz", "1.0009999999999999", 1'001'000},
    {"a hair above half", "0.0000025000000001", 3},
    {"the highest", "16.777215", 16'777'215},
};

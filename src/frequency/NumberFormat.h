#pragma once

#include <string>

// The user's locale as the frequency fields and the status line use it.
struct NumberFormat
{
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
};

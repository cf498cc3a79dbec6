#pragma once

#include <string>

// The three frequency fields exactly as the user left them (UTF-8).
struct FrequencyFields
{
    std::string txtMHz;
    std::string txtKHz;
    std::string txtHz;
};

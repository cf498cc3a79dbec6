#pragma once

#include <string>

// One command for a generator, whole, as it goes on the line; every command
// is answered by one reply line.
struct GeneratorCommand
{
    std::string bytes;
    // It changes a setting of the unit (a write), rather than reading one.
    bool writes = false;

    bool operator==(const GeneratorCommand&) const = default;
};

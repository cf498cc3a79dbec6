#pragma once

#include "PortmapperStatus.h"

#include <cstdint>
#include <vector>

// Where lab software finds the VXI-11 server, as things stand: what its
// portmapper service says, and where the core program is served.
struct Vxi11Reach
{
    PortmapperStatus portmapper;
    // One port, or two alternating.
    std::vector<std::uint16_t> corePorts;

    bool operator==(const Vxi11Reach&) const = default;
};

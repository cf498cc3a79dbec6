#pragma once

#include <cstdint>
#include <vector>

// The driver's running counts of line conditions (Linux TIOCGICOUNT).
struct LineCounters
{
    std::uint64_t cts = 0;
    std::uint64_t dsr = 0;
    std::uint64_t dcd = 0;
    std::uint64_t ring = 0;
    std::uint64_t frame = 0;
    std::uint64_t overrun = 0;
    std::uint64_t parity = 0;
    std::uint64_t breaks = 0;
    std::uint64_t bufferOverrun = 0;
};

// The OnComm codes for what changed between two readings: one event per
// counter that went up, errors first.
std::vector<std::int16_t> eventsBetween(const LineCounters& before, const LineCounters& after);

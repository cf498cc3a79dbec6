#pragma once

#include <chrono>

// How frames are paced on the synthesizer's line, by every caller that puts
// more than one on it (remote sets, live tuning, sweeps).
namespace LinePacing {
// A written frame that has not left the port by then: the line takes
// nothing, and the frame is dropped.
inline constexpr std::chrono::milliseconds kStalledAfter{1000};
// How often a written frame is looked at until it has left.
inline constexpr std::chrono::milliseconds kLeavingCheck{1};
// How late a timer may fire and the line still keep its schedule (a timer
// counts whole milliseconds).
inline constexpr std::chrono::milliseconds kTimerSlack{2};
} // namespace LinePacing

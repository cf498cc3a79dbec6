#pragma once

#include <chrono>

// How the line's pacer paces and watches frames (and how a sweep keeps its
// own schedule of dwells).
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

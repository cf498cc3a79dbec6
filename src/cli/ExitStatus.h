#pragma once

// What orlend's exit status tells a script, whatever the mode.
namespace ExitStatus {
inline constexpr int kSent = 0;
inline constexpr int kRefusedInput = 1;
inline constexpr int kBadUsage = 2;
inline constexpr int kPortFailure = 3;
// A server cannot listen where the command line asked it to.
inline constexpr int kCannotListen = 4;
} // namespace ExitStatus

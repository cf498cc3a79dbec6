#pragma once

#include <cstdint>
#include <vector>

// The Win32 communications API's event mask (WaitCommEvent, EV_*) and error
// flags (ClearCommError, CE_*), by their documented values, so that the mapping to OnComm
// codes is plain C++ and tested on any machine.
namespace Win32Comm {
inline constexpr std::uint32_t kEvRxchar = 0x0001;
inline constexpr std::uint32_t kEvTxempty = 0x0004;
inline constexpr std::uint32_t kEvCts = 0x0008;
inline constexpr std::uint32_t kEvDsr = 0x0010;
inline constexpr std::uint32_t kEvRlsd = 0x0020;
inline constexpr std::uint32_t kEvBreak = 0x0040;
inline constexpr std::uint32_t kEvErr = 0x0080;
inline constexpr std::uint32_t kEvRing = 0x0100;

inline constexpr std::uint32_t kCeRxover = 0x0001;
inline constexpr std::uint32_t kCeOverrun = 0x0002;
inline constexpr std::uint32_t kCeRxparity = 0x0004;
inline constexpr std::uint32_t kCeFrame = 0x0008;
inline constexpr std::uint32_t kCeBreak = 0x0010;
inline constexpr std::uint32_t kCeTxfull = 0x0100;

// Every event the port waits for.
inline constexpr std::uint32_t kWatchedEvents =
    kEvRxchar | kEvTxempty | kEvCts | kEvDsr | kEvRlsd | kEvBreak | kEvErr | kEvRing;
} // namespace Win32Comm

// The OnComm codes for what WaitCommEvent and ClearCommError reported, errors
// first. sendEvents and receiveEvents say whether the thresholds ask for the
// ordinary send (1) and receive (2) events at all.
std::vector<std::int16_t> commEventsFrom(std::uint32_t eventMask, std::uint32_t errors,
                                         bool sendEvents, bool receiveEvents);

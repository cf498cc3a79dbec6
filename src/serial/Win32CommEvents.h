#pragma once

#include <cstdint>
#include <vector>

// The Win32 communications API's event mask (WaitCommEvent) and error flags
// (ClearCommError), by their documented values, so that the mapping to OnComm
// codes is plain C++ and tested on any machine.
namespace Win32Comm {
inline constexpr std::uint32_t EV_RXCHAR = 0x0001;
inline constexpr std::uint32_t EV_TXEMPTY = 0x0004;
inline constexpr std::uint32_t EV_CTS = 0x0008;
inline constexpr std::uint32_t EV_DSR = 0x0010;
inline constexpr std::uint32_t EV_RLSD = 0x0020;
inline constexpr std::uint32_t EV_BREAK = 0x0040;
inline constexpr std::uint32_t EV_ERR = 0x0080;
inline constexpr std::uint32_t EV_RING = 0x0100;

inline constexpr std::uint32_t CE_RXOVER = 0x0001;
inline constexpr std::uint32_t CE_OVERRUN = 0x0002;
inline constexpr std::uint32_t CE_RXPARITY = 0x0004;
inline constexpr std::uint32_t CE_FRAME = 0x0008;
inline constexpr std::uint32_t CE_BREAK = 0x0010;
inline constexpr std::uint32_t CE_TXFULL = 0x0100;

// Every event the port waits for.
inline constexpr std::uint32_t kWatchedEvents =
    EV_RXCHAR | EV_TXEMPTY | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING;
} // namespace Win32Comm

// The OnComm codes for what WaitCommEvent and ClearCommError reported, errors
// first. sendEvents and receiveEvents say whether the thresholds ask for the
// ordinary send (1) and receive (2) events at all.
std::vector<std::int16_t> commEventsFrom(std::uint32_t eventMask, std::uint32_t errors,
                                         bool sendEvents, bool receiveEvents);

#pragma once

#include "SerialPort.h"

#include <chrono>

// The line both families of function generators listen on: 115200 bit/s,
// no parity, 8 data bits, 1 stop bit (a receiver set for 1 accepts the 2
// some drivers send), an event for every character received.
namespace GeneratorLine {
inline constexpr const char* kSettings = "115200,n,8,1";
// How long a command's reply may take: the drivers that wait for replies
// give up after a second, and no vendor gives a figure.
inline constexpr std::chrono::milliseconds kReplyTimeout{1000};
// How often the port is looked at while a reply is awaited.
inline constexpr std::chrono::milliseconds kReplyCheck{1};

inline void configure(SerialPort& port)
{
    port.setCommPort(1);
    port.setSettings(kSettings);
    port.setRThreshold(1);
    port.setSThreshold(1);
}
} // namespace GeneratorLine

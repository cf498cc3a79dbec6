#pragma once

#include "SerialPort.h"

// The line the synthesizer listens on: port 1 at 9600 bit/s, no parity,
// 8 data bits, 1 stop bit, an event for every character received and
// whenever the transmit queue empties. The port stays closed.
inline constexpr const char* kSynthesizerLineSettings = "9600,n,8,1";

inline void configureSynthesizerLine(SerialPort& port)
{
    port.setCommPort(1);
    port.setSettings(kSynthesizerLineSettings);
    port.setRThreshold(1);
    port.setSThreshold(1);
}

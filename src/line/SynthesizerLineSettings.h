#pragma once

// The synthesizer's line: 9600 bit/s, no parity, 8 data bits, 1 stop bit.
// The line sets its port to it; the pacer's frame time follows from it.
inline constexpr const char* kSynthesizerLineSettings = "9600,n,8,1";

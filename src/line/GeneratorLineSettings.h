#pragma once

// The line both families of function generators listen on: 115200 bit/s,
// no parity, 8 data bits, 1 stop bit (a receiver set for 1 accepts the 2
// some drivers send). The generator's line sets its port to it.
inline constexpr const char* kGeneratorLineSettings = "115200,n,8,1";

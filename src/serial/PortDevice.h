#pragma once

#include <cstdint>
#include <string>

// The device of the machine's serial port number n (1 is the first port):
// /dev/ttyS0 on Linux, COM1 on Windows.
std::string portDevice(std::int16_t portNumber);

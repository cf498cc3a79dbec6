#pragma once

#include "SerialPort.h"

#include <memory>

// The machine's serial port: termios on Unix, the Win32 communications API
// on Windows.
std::unique_ptr<SerialPort> makeMachinePort();

#pragma once

#include "SerialPort.h"

#include <memory>

// The machine's serial port: Qt SerialPort on Linux, the Win32
// communications API on Windows.
std::unique_ptr<SerialPort> makeMachinePort();

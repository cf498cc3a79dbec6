#pragma once

#include "SerialPort.h"

#include <string>

// Makes device the port's device. An open port on another device is closed
// at once (its queued bytes given their short time on the line), so that
// its lock is released; the next opening uses the new device. Choosing the
// device in use changes nothing. Returns whether anything changed.
inline bool switchPort(SerialPort& port, const std::string& device)
{
    if (device == port.device()) {
        return false;
    }
    if (port.PortOpen()) {
        port.setPortOpen(false);
    }
    port.setDevice(device);
    return true;
}

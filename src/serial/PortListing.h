#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A serial port the system knows, as the user picks it.
struct PortInfo
{
    std::string device;      // /dev/ttyUSB0, COM3
    std::string description; // the product, or the driver where there is none
    std::string manufacturer;
    std::string serialNumber;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    std::string stableName; // /dev/serial/by-id/... that points at it, if any

    // The name to remember: the stable one where there is one, since
    // ttyUSB numbers follow the order of plugging in.
    const std::string& preferredName() const { return stableName.empty() ? device : stableName; }
};

// The machine's serial ports, without opening any of them (opening raises
// DTR, which resets some boards).
std::vector<PortInfo> availablePorts();

#pragma once

#include "PortListing.h"

#include <filesystem>

// The ports with a device driver behind them, read from sysfs
// (sysClassTty = /sys/class/tty) and the device folder (dev = /dev, whose
// serial/by-id links name USB adapters stably). 8250 UARTs that the driver
// found no hardware for (type 0) are left out. Tests give a tree of their own.
std::vector<PortInfo> listSysfsPorts(const std::filesystem::path& sysClassTty,
                                     const std::filesystem::path& dev);

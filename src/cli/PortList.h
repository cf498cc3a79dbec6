#pragma once

#include "PortListing.h"

#include <QString>

#include <vector>

// One line a port, fields separated by tabs, "-" for what is not known:
// device, description, manufacturer, serial number, USB vid:pid, and the
// /dev/serial/by-id/ name that points at it.
QString formatPortList(const std::vector<PortInfo>& ports);

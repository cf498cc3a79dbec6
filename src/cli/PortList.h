#pragma once

#include "PortListing.h"
#include "SynthesizerSetup.h"

#include <QString>

#include <functional>
#include <vector>

// One line a port, fields separated by tabs, "-" for what is not known:
// device, description, manufacturer, serial number, USB vid:pid, the
// /dev/serial/by-id/ name that points at it, and the synthesizer's setup
// saved for the port ("ppm=+20.000 offset=+9000000 multiplier=4", "-" for
// none).
using SetupOfPort = std::function<SynthesizerSetup(const PortInfo&)>;
QString formatPortList(const std::vector<PortInfo>& ports, const SetupOfPort& setupOf);

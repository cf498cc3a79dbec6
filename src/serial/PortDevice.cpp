/*
 * Names a numbered port's device; Unix names count from zero, hence the subtraction.
 */
#include "PortDevice.h"

std::string portDevice(std::int16_t portNumber)
{
#ifdef _WIN32
    return "COM" + std::to_string(portNumber);
#else
    return "/dev/ttyS" + std::to_string(portNumber - 1);
#endif
}

#include "SystemPortmapper.h"

namespace SystemPortmapper {

bool registerTcp(std::uint32_t, std::uint32_t, std::uint16_t)
{
    return false;
}

void unregister(std::uint32_t, std::uint32_t) {}

} // namespace SystemPortmapper

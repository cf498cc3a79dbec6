#include "RemoteServers.h"

#include "LineTarget.h"
#include "Version.h"

RemoteServers::RemoteServers(LineTarget& target)
    : rigctl(target), scpi(target, "orlend,serial DDS synthesizer,0," ORLEND_VERSION)
{
}

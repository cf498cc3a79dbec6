#include "Vxi11Finding.h"

#include "ListenAddress.h"
#include "RemoteControlText.h"
#include "Vxi11Reach.h"

std::string vxi11Finding(const Vxi11Reach& reach, const ListenAddress& address)
{
    using Finding = Vxi11Reach::Finding;
    const std::vector<unsigned> ports(reach.corePorts.begin(), reach.corePorts.end());
    switch (reach.finding) {
    case Finding::NotListening:
    case Finding::Asking:
        return {};
    case Finding::SystemPortmapper:
        return RemoteControlText::foundThroughSystemPortmapper();
    case Finding::OwnPortmapper:
        return RemoteControlText::ownPortmapper(address.toString().toStdString());
    case Finding::PortmapperRefused:
        return RemoteControlText::portmapperUnavailable(address.toString().toStdString(), ports,
                                                        reach.problem);
    case Finding::HeldByAnother:
        return RemoteControlText::mappingOfAnother(reach.heldPort, ports);
    case Finding::StaleOfAnotherUser:
        return RemoteControlText::staleMappingOfAnotherUser(reach.heldPort, reach.heldOwner, ports);
    case Finding::RpcbindSilent:
        return RemoteControlText::rpcbindSilent(ports);
    case Finding::RpcbindRefused:
        return RemoteControlText::rpcbindRefused(ports);
    }
    return {};
}

bool vxi11CannotBeFound(const Vxi11Reach& reach)
{
    using Finding = Vxi11Reach::Finding;
    switch (reach.finding) {
    case Finding::NotListening:
    case Finding::Asking:
    case Finding::SystemPortmapper:
    case Finding::OwnPortmapper:
        return false;
    case Finding::PortmapperRefused:
    case Finding::HeldByAnother:
    case Finding::StaleOfAnotherUser:
    case Finding::RpcbindSilent:
    case Finding::RpcbindRefused:
        break;
    }
    return true;
}

#include "Vxi11Finding.h"

#include "ListenAddress.h"
#include "RemoteControlText.h"
#include "Vxi11Reach.h"
#include "Vxi11Server.h"

std::string vxi11Finding(const Vxi11Reach& reach, const ListenAddress& address)
{
    using Finding = PortmapperStatus::State;
    const PortmapperStatus& portmapper = reach.portmapper;
    const std::vector<unsigned> ports(reach.corePorts.begin(), reach.corePorts.end());
    switch (portmapper.state) {
    case Finding::Unmapped:
    case Finding::Asking:
        return {};
    case Finding::SystemPortmapper:
        return RemoteControlText::foundThroughSystemPortmapper();
    case Finding::OwnPortmapper:
        return RemoteControlText::ownPortmapper(address.toString().toStdString());
    case Finding::PortmapperRefused:
        return RemoteControlText::portmapperUnavailable(address.toString().toStdString(), ports,
                                                        portmapper.problem);
    case Finding::HeldByAnother:
        return RemoteControlText::mappingOfAnother(portmapper.heldPort, ports);
    case Finding::StaleOfAnotherUser:
        return RemoteControlText::staleMappingOfAnotherUser(portmapper.heldPort,
                                                            portmapper.heldOwner, ports);
    case Finding::RpcbindSilent:
        return RemoteControlText::rpcbindSilent(ports);
    case Finding::RpcbindRefused:
        return RemoteControlText::rpcbindRefused(ports);
    }
    return {};
}

bool vxi11CannotBeFound(const Vxi11Reach& reach)
{
    using Finding = PortmapperStatus::State;
    switch (reach.portmapper.state) {
    case Finding::Unmapped:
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

void watchVxi11Finding(RemoteServer& server, const ListenAddress& address,
                       ServerNewsListener listener)
{
    auto& vxi11 = static_cast<Vxi11Server&>(server);
    QObject::connect(
        &vxi11, &Vxi11Server::reachChanged, &vxi11,
        [&vxi11, address, listener = std::move(listener)] {
            if (vxi11.isListening()) {
                listener({vxi11Finding(vxi11.reach(), address), vxi11CannotBeFound(vxi11.reach())});
            }
        });
}

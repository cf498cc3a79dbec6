/*
 * Turns the state of the VXI-11 server's port mapping into news for the user. Each change of reach
 * is worded by vxi11Finding and graded as a problem or not by vxi11CannotBeFound, then handed to
 * the listener. Both switches must agree on a new state, or its text would be shown with the wrong
 * weight.
 */
#include "Vxi11Finding.h"

#include "ListenAddress.h"
#include "Vxi11FindingText.h"
#include "Vxi11Reach.h"
#include "Vxi11Server.h"

std::string vxi11Finding(const Vxi11Reach& reach, const ListenAddress& address)
{
    using State = PortmapperStatus::State;
    const PortmapperStatus& portmapper = reach.portmapper;
    const std::vector<unsigned> ports(reach.corePorts.begin(), reach.corePorts.end());
    switch (portmapper.state) {
    // Nothing is settled yet, so the text is empty, and vxi11CannotBeFound reports no problem
    // either.
    case State::Unmapped:
    case State::Asking:
        return {};
    case State::SystemPortmapper:
        return Vxi11FindingText::foundThroughSystemPortmapper();
    case State::OwnPortmapper:
        return Vxi11FindingText::ownPortmapper(address.toString().toStdString());
    case State::PortmapperRefused:
        return Vxi11FindingText::portmapperUnavailable(address.toString().toStdString(), ports,
                                                       portmapper.problem);
    case State::HeldByAnother:
        return Vxi11FindingText::mappingOfAnother(portmapper.heldPort, ports);
    case State::StaleOfAnotherUser:
        return Vxi11FindingText::staleMappingOfAnotherUser(portmapper.heldPort,
                                                           portmapper.heldOwner, ports);
    case State::RpcbindSilent:
        return Vxi11FindingText::rpcbindSilent(ports);
    case State::RpcbindRefused:
        return Vxi11FindingText::rpcbindRefused(ports);
    }
    return {};
}

bool vxi11CannotBeFound(const Vxi11Reach& reach)
{
    using State = PortmapperStatus::State;
    switch (reach.portmapper.state) {
    case State::Unmapped:
    case State::Asking:
    case State::SystemPortmapper:
    case State::OwnPortmapper:
        return false;
    case State::PortmapperRefused:
    case State::HeldByAnother:
    case State::StaleOfAnotherUser:
    case State::RpcbindSilent:
    case State::RpcbindRefused:
        break;
    }
    // A value outside the enumerators also ends here and counts as a problem.
    return true;
}

void watchVxi11Finding(RemoteServer& server, const ListenAddress& address,
                       ServerNewsListener listener)
{
    // The cast holds only for a server made as a Vxi11Server, so this belongs in that row alone.
    auto& vxi11 = static_cast<Vxi11Server&>(server);
    // With the server as context the connection ends with it, so the captured reference cannot
    // outlive it. A second call would add a second listener.
    QObject::connect(
        &vxi11, &Vxi11Server::reachChanged, &vxi11,
        [&vxi11, address, listener = std::move(listener)] {
            // Changes of reach while the server is not listening are not passed on.
            if (vxi11.isListening()) {
                listener({vxi11Finding(vxi11.reach(), address), vxi11CannotBeFound(vxi11.reach())});
            }
        });
}

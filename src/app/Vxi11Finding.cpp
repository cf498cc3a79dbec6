#include "Vxi11Finding.h"

#include "ListenAddress.h"
#include "RemoteControlText.h"
#include "Vxi11Server.h"

std::string vxi11Finding(const Vxi11Server& server, const ListenAddress& address)
{
    const std::string host = address.toString().toStdString();
    switch (server.finding()) {
    case Vxi11Server::Finding::SystemPortmapper:
        return RemoteControlText::foundThroughSystemPortmapper();
    case Vxi11Server::Finding::OwnPortmapper:
        return RemoteControlText::ownPortmapper(host);
    case Vxi11Server::Finding::NotFound:
        break;
    }
    return RemoteControlText::portmapperUnavailable(host, server.corePort(),
                                                    server.portmapperProblem().toStdString());
}

bool vxi11CannotBeFound(const Vxi11Server& server)
{
    return server.finding() == Vxi11Server::Finding::NotFound;
}

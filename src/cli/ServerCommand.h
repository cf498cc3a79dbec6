#pragma once

#include "ListenAddress.h"
#include "PortCommand.h"

#include <string>
#include <vector>

class RemoteServer;
class QTextStream;
namespace RemoteControlText {
struct Server;
}

// A server the command line asked for, and where it listens.
struct ServerToListen
{
    RemoteServer& server;
    ListenAddress address;
    const RemoteControlText::Server& kind;
};

// The servers the command line asked for, with --no-window: alone, as a
// service runs them, until a termination signal.
class ServerCommand final : public PortCommand
{
    Q_OBJECT

public:
    // servers: on the line, made by the caller, which they outlive.
    ServerCommand(std::vector<ServerToListen> servers, QTextStream& errors);

    std::optional<int> start() override;
    void finish() override;

    // Whether it listened: a service that served is stopped by a signal,
    // which is its ordinary end.
    bool served() const { return m_served; }

private:
    // Listens, telling the user; whether it does.
    bool listen(const ServerToListen& server);

    std::vector<ServerToListen> m_servers;
    QTextStream& m_errors;
    bool m_served = false;
};

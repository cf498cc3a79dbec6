#pragma once

#include "ListenAddress.h"

#include <memory>
#include <optional>

class LineTarget;
class ProtocolServer;
class RigctlServer;
class ScpiServer;

// Where the command line asked the servers to listen; nothing where it
// did not ask.
struct ServerAddresses
{
    std::optional<ListenAddress> rigctl;
    std::optional<ListenAddress> scpi;
};

// The two servers of one run, on the line's remote target, each made the
// first time it is wanted (a start that serves nothing touches none of
// their code) and listening only once told. They end before the target
// they serve.
class RemoteServers
{
public:
    enum class Protocol
    {
        Rigctl,
        Scpi,
    };

    explicit RemoteServers(LineTarget& target);
    ~RemoteServers();
    RemoteServers(const RemoteServers&) = delete;
    RemoteServers& operator=(const RemoteServers&) = delete;

    ProtocolServer& server(Protocol protocol);
    bool isListening(Protocol protocol) const;
    // Stops both, every client ended.
    void close();

private:
    LineTarget& m_target;
    std::unique_ptr<RigctlServer> m_rigctl;
    std::unique_ptr<ScpiServer> m_scpi;
};

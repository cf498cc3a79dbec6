#pragma once

#include "Conversation.h"
#include "ListenAddress.h"

#include <array>
#include <memory>
#include <optional>

class LineTarget;
class RemoteServer;
class RigctlServer;
class ScpiCommandTable;
class ScpiInstrument;
class ScpiServer;
class SdgDialect;
class Vxi11Server;

// Where the command line asked the servers to listen; nothing where it
// did not ask.
struct ServerAddresses
{
    std::optional<ListenAddress> rigctl;
    std::optional<ListenAddress> scpi;
    std::optional<ListenAddress> vxi11;
    // --vxi11-alternate-ports, for this run.
    bool vxi11AlternatePorts = false;
};

// The servers of one run, on the line's remote target, each made the first
// time it is wanted (a start that serves nothing touches none of their
// code) and listening only once told. SCPI's and VXI-11's clients talk to
// one instrument, in SCPI and the SDG dialect alike, their conversations
// made by one factory: one status, one error queue, one SDG wave. They end
// before the target they serve, and the instrument after both.
class RemoteServers
{
public:
    enum class Protocol
    {
        Rigctl,
        Scpi,
        Vxi11,
    };

    explicit RemoteServers(LineTarget& target);
    ~RemoteServers();
    RemoteServers(const RemoteServers&) = delete;
    RemoteServers& operator=(const RemoteServers&) = delete;

    RemoteServer& server(Protocol protocol);
    Vxi11Server& vxi11();
    bool isListening(Protocol protocol) const;
    // Stops them all, every client ended.
    void close();

private:
    ScpiInstrument& instrument();
    // Each client's conversation with the instrument, for either server.
    ConversationFactory conversations();
    const RemoteServer* made(Protocol protocol) const;

    LineTarget& m_target;
    // Before the servers, so that they outlive their clients.
    std::unique_ptr<ScpiInstrument> m_instrument;
    std::unique_ptr<SdgDialect> m_sdg;
    // What the conversations understand: SCPI, then the SDG dialect.
    std::array<const ScpiCommandTable*, 2> m_dialects{};
    std::unique_ptr<RigctlServer> m_rigctl;
    std::unique_ptr<ScpiServer> m_scpi;
    std::unique_ptr<Vxi11Server> m_vxi11;
};

#pragma once

#include "Conversation.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class LineTarget;
class RemoteServer;
class ScpiCommandTable;
class ScpiInstrument;
class SdgDialect;
struct ServerRow;

// The servers of one run, on the line's remote target, each made by its
// row the first time it is wanted (a start that serves nothing touches none
// of their code) and listening only once told. The clients of the servers
// that speak SCPI talk to one instrument, in SCPI and the SDG dialect
// alike, their conversations made by one factory: one status, one error
// queue, one SDG wave. They end before the target they serve, and the
// instrument after them all.
class RemoteServers
{
public:
    explicit RemoteServers(LineTarget& target);
    ~RemoteServers();
    RemoteServers(const RemoteServers&) = delete;
    RemoteServers& operator=(const RemoteServers&) = delete;

    RemoteServer& server(const ServerRow& row);
    bool isListening(const ServerRow& row) const;
    // Stops them all, every client ended.
    void close();

    // What the rows make their servers with: the line as remote callers
    // reach it; each client's conversation with the instrument, and the
    // instrument's identity (*IDN?).
    LineTarget& target() { return m_target; }
    ConversationFactory conversations();
    std::string identity();

private:
    ScpiInstrument& instrument();
    RemoteServer* made(const ServerRow& row) const;

    LineTarget& m_target;
    // Before the servers, so that they outlive their clients.
    std::unique_ptr<ScpiInstrument> m_instrument;
    std::unique_ptr<SdgDialect> m_sdg;
    // What the conversations understand: SCPI, then the SDG dialect.
    std::array<const ScpiCommandTable*, 2> m_dialects{};
    // Those made, each beside its row, in the order made.
    std::vector<std::pair<const ServerRow*, std::unique_ptr<RemoteServer>>> m_servers;
};

/*
 * Makes servers on demand and keeps them for the life of the object, so that turning one off and
 * on again reuses it. A row's make function calls back into this object for the target, the
 * conversations or the identity, and the latter two create the shared instrument on first use.
 */
#include "RemoteServers.h"

#include "LineTarget.h"
#include "RemoteServer.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "SdgDialect.h"
#include "ServerRow.h"
#include "Version.h"

RemoteServers::RemoteServers(LineTarget& target) : m_target(target) {}

RemoteServers::~RemoteServers() = default;

ScpiInstrument& RemoteServers::instrument()
{
    if (!m_instrument) {
        m_instrument = std::make_unique<ScpiInstrument>(
            m_target, "orlend,serial DDS synthesizer,0," ORLEND_VERSION);
        m_sdg = std::make_unique<SdgDialect>();
        m_dialects = {&ScpiSession::instrumentCommands(), &m_sdg->commands()};
    }
    return *m_instrument;
}

ConversationFactory RemoteServers::conversations()
{
    return scpiConversations(instrument(), m_dialects);
}

std::string RemoteServers::identity()
{
    return instrument().identity();
}

RemoteServer* RemoteServers::made(const ServerRow& row) const
{
    for (const auto& [madeBy, server] : m_servers) {
        // Rows are matched by address, so a copy of a row would get a second server.
        if (madeBy == &row) {
            return server.get();
        }
    }
    return nullptr;
}

RemoteServer& RemoteServers::server(const ServerRow& row)
{
    if (RemoteServer* server = made(row)) {
        return *server;
    }
    // The pointer keeps the server in place when the vector grows, so references returned earlier
    // stay valid.
    return *m_servers.emplace_back(&row, row.make(*this)).second;
}

bool RemoteServers::isListening(const ServerRow& row) const
{
    const RemoteServer* server = made(row);
    return server && server->isListening();
}

void RemoteServers::close()
{
    // Closed servers stay in the list.
    for (const auto& [row, server] : m_servers) {
        server->close();
    }
}

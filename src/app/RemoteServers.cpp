#include "RemoteServers.h"

#include "LineTarget.h"
#include "RigctlServer.h"
#include "ScpiInstrument.h"
#include "ScpiServer.h"
#include "ScpiSession.h"
#include "SdgDialect.h"
#include "Version.h"
#include "Vxi11Server.h"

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

Vxi11Server& RemoteServers::vxi11()
{
    if (!m_vxi11) {
        m_vxi11 = std::make_unique<Vxi11Server>(conversations(), instrument().identity());
    }
    return *m_vxi11;
}

RemoteServer& RemoteServers::server(Protocol protocol)
{
    switch (protocol) {
    case Protocol::Rigctl:
        if (!m_rigctl) {
            m_rigctl = std::make_unique<RigctlServer>(m_target);
        }
        return *m_rigctl;
    case Protocol::Scpi:
        if (!m_scpi) {
            m_scpi = std::make_unique<ScpiServer>(conversations(), instrument().identity());
        }
        return *m_scpi;
    case Protocol::Vxi11:
        break;
    }
    return vxi11();
}

const RemoteServer* RemoteServers::made(Protocol protocol) const
{
    switch (protocol) {
    case Protocol::Rigctl:
        return m_rigctl.get();
    case Protocol::Scpi:
        return m_scpi.get();
    case Protocol::Vxi11:
        break;
    }
    return m_vxi11.get();
}

bool RemoteServers::isListening(Protocol protocol) const
{
    const RemoteServer* server = made(protocol);
    return server && server->isListening();
}

void RemoteServers::close()
{
    for (RemoteServer* server :
         {static_cast<RemoteServer*>(m_rigctl.get()), static_cast<RemoteServer*>(m_scpi.get()),
          static_cast<RemoteServer*>(m_vxi11.get())}) {
        if (server) {
            server->close();
        }
    }
}

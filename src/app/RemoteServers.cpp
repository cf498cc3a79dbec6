#include "RemoteServers.h"

#include "LineTarget.h"
#include "RigctlServer.h"
#include "ScpiServer.h"
#include "Version.h"

RemoteServers::RemoteServers(LineTarget& target) : m_target(target) {}

RemoteServers::~RemoteServers() = default;

ProtocolServer& RemoteServers::server(Protocol protocol)
{
    if (protocol == Protocol::Rigctl) {
        if (!m_rigctl) {
            m_rigctl = std::make_unique<RigctlServer>(m_target);
        }
        return *m_rigctl;
    }
    if (!m_scpi) {
        m_scpi = std::make_unique<ScpiServer>(m_target,
                                              "orlend,serial DDS synthesizer,0," ORLEND_VERSION);
    }
    return *m_scpi;
}

bool RemoteServers::isListening(Protocol protocol) const
{
    const ProtocolServer* made = protocol == Protocol::Rigctl
                                     ? static_cast<const ProtocolServer*>(m_rigctl.get())
                                     : m_scpi.get();
    return made && made->isListening();
}

void RemoteServers::close()
{
    for (ProtocolServer* made : {static_cast<ProtocolServer*>(m_rigctl.get()),
                                 static_cast<ProtocolServer*>(m_scpi.get())}) {
        if (made) {
            made->close();
        }
    }
}

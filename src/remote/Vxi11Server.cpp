/*
 * Runs up to three servers over one device: one or two for the core program and one for the abort
 * program. listen() opens them, then publishes the core port through the portmapper and, beyond
 * the loopback, over mDNS; close() withdraws both before it stops the servers. With alternating
 * ports, each new link moves the mapping to the other core port.
 */
#include "Vxi11Server.h"

#include "Vxi11CoreConnection.h"
#include "Vxi11RecordBounds.h"

namespace {

// The core program's connections at once: the alternate port's server
// shares the device with the first's.
constexpr std::size_t kMostCoreConnections = 2 * ProtocolServer::kMostClients;

} // namespace

// The sessions use m_device, which is declared before the servers so that it outlives them. The
// factories only capture this here and reach for m_device when a session is made or a call served.
Vxi11Server::Vxi11Server(ConversationFactory conversations, std::string identity, QObject* parent)
    : QObject(parent), m_device(std::move(conversations), kMostCoreConnections),
      m_core(coreSessions()), m_alternateCore(coreSessions()),
      m_abort([this](std::function<void()>) -> std::unique_ptr<ClientSession> {
          return std::make_unique<RpcConnection>(
              [this](const RpcCall& call, bool) { return m_device.serveAbort(call); },
              Vxi11::RecordBound::kAbort);
      }),
      m_identity(std::move(identity))
{
    // RPC clients read records: a line of text would be garbage to them.
    for (ProtocolServer* server : {&m_core, &m_alternateCore, &m_abort}) {
        server->setRefusal({});
    }
    m_device.setLinkMade([this] { linkMade(); });
    connect(&m_portmapper, &PortmapperService::statusChanged, this, &Vxi11Server::reachChanged);
}

SessionFactory Vxi11Server::coreSessions()
{
    return [this](std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
        return std::make_unique<Vxi11CoreConnection>(m_device, std::move(answerReady));
    };
}

quint16 Vxi11Server::corePort() const
{
    return (m_onAlternate ? m_alternateCore : m_core).serverPort();
}

Vxi11Reach Vxi11Server::reach() const
{
    return {m_portmapper.status(), m_corePorts};
}

void Vxi11Server::linkMade()
{
    if (!m_alternatingPorts) {
        return;
    }
    // Older scope firmware looks for the core program on another port after
    // each link: the next one asked for is the other.
    m_onAlternate = !m_onAlternate;
    // With core ports 40001 and 40002, the first link maps 40002 and the second 40001 again.
    m_portmapper.map({m_host, corePort()});
}

Vxi11Server::~Vxi11Server()
{
    close();
}

std::optional<QString> Vxi11Server::listen(const ListenAddress& address)
{
    // Also puts m_onAlternate back, so that corePort() below is the port of m_core.
    close();
    std::optional<QString> problem = m_core.listen({address.host, 0});
    if (!problem && m_alternatingPorts) {
        problem = m_alternateCore.listen({address.host, 0});
    }
    if (!problem) {
        problem = m_abort.listen({address.host, 0});
    }
    // One failure undoes all: servers already listening are closed again, so the core program is
    // not left served without its abort program.
    if (problem) {
        close();
        return problem;
    }
    m_host = address.host;
    // Known only now, since port 0 let the system choose.
    m_device.setAbortPort(m_abort.serverPort());
    m_corePorts = {m_core.serverPort()};
    if (m_alternatingPorts) {
        m_corePorts.push_back(m_alternateCore.serverPort());
    }
    m_portmapper.map({m_host, corePort()});
    if (!address.isLoopback()) {
        m_announcement.announce({"_vxi-11._tcp", corePort(), address.host, lxiText(m_identity)});
    }
    return std::nullopt;
}

void Vxi11Server::close()
{
    m_portmapper.unmap();
    m_announcement.withdraw();
    m_corePorts.clear();
    m_abort.close();
    m_alternateCore.close();
    m_core.close();
    m_onAlternate = false;
}

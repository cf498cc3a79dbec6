#include "Vxi11Server.h"

#include "SystemPortmapper.h"
#include "Vxi11CoreConnection.h"
#include "Vxi11RecordBounds.h"

#include <vector>

namespace {

// The core program's connections at once: the alternate port's server
// shares the device with the first's.
constexpr std::size_t kMostCoreConnections = 2 * ProtocolServer::kMostClients;

} // namespace

Vxi11Server::Vxi11Server(ConversationFactory conversations, std::string identity, QObject* parent)
    : QObject(parent), m_device(std::move(conversations), kMostCoreConnections),
      m_core(coreSessions()), m_alternateCore(coreSessions()),
      m_abort([this](std::function<void()>) -> std::unique_ptr<ClientSession> {
          return std::make_unique<RpcConnection>(
              [this](const RpcCall& call, bool) { return m_device.serveAbort(call); },
              Vxi11::RecordBound::kAbort);
      }),
      m_portmapperStream([this](std::function<void()>) -> std::unique_ptr<ClientSession> {
          return std::make_unique<RpcConnection>(
              [this](const RpcCall& call, bool) -> RpcOutcome {
                  return Portmapper::reply(call, mappings());
              },
              Portmapper::kLongestRecord);
      }),
      m_portmapperDatagrams([this] { return mappings(); }), m_identity(std::move(identity))
{
    // RPC clients read records: a line of text would be garbage to them.
    for (ProtocolServer* server : {&m_core, &m_alternateCore, &m_abort, &m_portmapperStream}) {
        server->setRefusal({});
    }
    m_device.setLinkMade([this] { linkMade(); });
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

void Vxi11Server::linkMade()
{
    if (!m_alternatingPorts) {
        return;
    }
    // Older scope firmware looks for the core program on another port after
    // each link: the next one asked for is the other.
    m_onAlternate = !m_onAlternate;
    // rpcbind is told where its mapping is, or asked again where it did
    // not answer; another program's mapping is left alone.
    using Finding = Vxi11Reach::Finding;
    const Finding finding = m_reach.finding;
    if (finding == Finding::Asking || finding == Finding::SystemPortmapper ||
        finding == Finding::RpcbindSilent) {
        askSystemPortmapper();
    }
}

Vxi11Server::~Vxi11Server()
{
    close();
}

std::vector<Portmapper::Mapping> Vxi11Server::mappings() const
{
    using namespace Portmapper;
    return {{kProgram, kVersion, kTcp, kPort},
            {kProgram, kVersion, kUdp, kPort},
            {Vxi11::kCoreProgram, Vxi11::kVersion, kTcp, corePort()}};
}

std::optional<QString> Vxi11Server::listen(const ListenAddress& address)
{
    close();
    std::optional<QString> problem = m_core.listen({address.host, 0});
    if (!problem && m_alternatingPorts) {
        problem = m_alternateCore.listen({address.host, 0});
    }
    if (!problem) {
        problem = m_abort.listen({address.host, 0});
    }
    if (problem) {
        close();
        return problem;
    }
    m_address = address;
    m_device.setAbortPort(m_abort.serverPort());
    m_reach.corePorts = {m_core.serverPort()};
    if (m_alternatingPorts) {
        m_reach.corePorts.push_back(m_alternateCore.serverPort());
    }
    if (SystemPortmapper::runs()) {
        m_reach.finding = Vxi11Reach::Finding::Asking;
        askSystemPortmapper();
    } else {
        serveOwnPortmapper();
    }
    if (!address.isLoopback()) {
        m_announcement.announce({"_vxi-11._tcp", corePort(), address.host, lxiText(m_identity)});
    }
    return std::nullopt;
}

std::optional<QString> Vxi11Server::listenPortmapper(const ListenAddress& address)
{
    if (auto problem = m_portmapperStream.listen({address.host, Portmapper::kPort})) {
        return problem;
    }
    if (auto problem = m_portmapperDatagrams.listen(address.host, Portmapper::kPort)) {
        m_portmapperStream.close();
        return problem;
    }
    return std::nullopt;
}

void Vxi11Server::serveOwnPortmapper()
{
    Vxi11Reach reach;
    reach.corePorts = m_reach.corePorts;
    if (auto problem = listenPortmapper(m_address)) {
        reach.finding = Vxi11Reach::Finding::PortmapperRefused;
        reach.problem = problem->toStdString();
    } else {
        reach.finding = Vxi11Reach::Finding::OwnPortmapper;
    }
    reachNow(std::move(reach));
}

void Vxi11Server::askSystemPortmapper()
{
    if (!m_systemPortmapper) {
        m_systemPortmapper = std::make_unique<SystemPortmapper>(
            Vxi11::kCoreProgram, Vxi11::kVersion,
            [this](unsigned wish, const SystemPortmapper::Outcome& outcome) {
                QMetaObject::invokeMethod(
                    this, [this, wish, outcome] { settle(wish, outcome); }, Qt::QueuedConnection);
            });
    }
    m_wish = m_systemPortmapper->want(Rpcbind::tcpAddress(m_address.host, corePort()));
}

void Vxi11Server::settle(unsigned wish, const SystemPortmapper::Outcome& outcome)
{
    if (wish != m_wish || !isListening()) {
        return; // a newer wish's outcome is on its way
    }
    using Kind = SystemPortmapper::Outcome::Kind;
    using Finding = Vxi11Reach::Finding;
    Vxi11Reach reach;
    reach.corePorts = m_reach.corePorts;
    switch (outcome.kind) {
    case Kind::Registered:
        reach.finding = Finding::SystemPortmapper;
        break;
    case Kind::Unregistered:
        return;
    case Kind::HeldByAnother:
    case Kind::StaleOfAnotherUser: {
        reach.finding = outcome.kind == Kind::HeldByAnother ? Finding::HeldByAnother
                                                            : Finding::StaleOfAnotherUser;
        const auto held = Rpcbind::hostAndPort(outcome.held.address);
        reach.heldPort = held ? held->port : 0;
        reach.heldOwner = outcome.held.owner;
        break;
    }
    case Kind::Silent:
        reach.finding = Finding::RpcbindSilent;
        break;
    case Kind::Refused:
        reach.finding = Finding::RpcbindRefused;
        break;
    case Kind::Absent: // a socket left by an rpcbind that has ended
        serveOwnPortmapper();
        return;
    }
    reachNow(std::move(reach));
}

void Vxi11Server::reachNow(Vxi11Reach reach)
{
    if (reach == m_reach) {
        return;
    }
    m_reach = std::move(reach);
    QMetaObject::invokeMethod(this, &Vxi11Server::reachChanged, Qt::QueuedConnection);
}

void Vxi11Server::close()
{
    if (m_systemPortmapper) {
        m_wish = m_systemPortmapper->want(std::nullopt);
    }
    m_announcement.withdraw();
    m_reach = {};
    m_portmapperDatagrams.close();
    m_portmapperStream.close();
    m_abort.close();
    m_alternateCore.close();
    m_core.close();
    m_onAlternate = false;
}

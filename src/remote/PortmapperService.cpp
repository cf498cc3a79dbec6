/*
 * Tells RPC clients which TCP port the program is on, through rpcbind if it runs, otherwise
 * through listeners of its own. map() picks the way: rpcbind's answer comes back later through
 * settle(), while serveOwnPortmapper() knows its result at once, and both report through
 * statusNow(). m_served holds the current address, and mappings() reads it afresh for each query.
 * m_wish ties an answer to the latest request.
 */
#include "PortmapperService.h"

#include "RpcConnection.h"

PortmapperService::PortmapperService(std::uint32_t program, std::uint32_t version, QObject* parent)
    : QObject(parent), m_program(program), m_version(version),
      m_stream([this](std::function<void()>) -> std::unique_ptr<ClientSession> {
          return std::make_unique<RpcConnection>(
              [this](const RpcCall& call, bool) -> RpcOutcome {
                  return Portmapper::reply(call, mappings());
              },
              Portmapper::kLongestRecord);
      }),
      m_datagrams([this] { return mappings(); })
{
    // RPC clients read records: a line of text would be garbage to them.
    m_stream.setRefusal({});
}

PortmapperService::~PortmapperService()
{
    unmap();
}

void PortmapperService::map(const ListenAddress& served)
{
    using State = PortmapperStatus::State;
    if (m_served && m_served->host == served.host) {
        // This alone updates its own portmapper: if the port goes from 5000 to 5001, the listeners
        // stay open and the next query gets 5001.
        m_served->port = served.port;
        // Its own portmapper answers with the port of the moment; rpcbind is
        // told, or asked again where it did not answer. Another program's
        // mapping is left alone.
        const State state = m_status.state;
        if (state == State::Asking || state == State::SystemPortmapper ||
            state == State::RpcbindSilent) {
            askSystemPortmapper();
        }
        return;
    }
    // A new host needs new listeners, and the old mapping must go before the new one is asked for.
    unmap();
    m_served = served;
    if (SystemPortmapper::runs()) {
        // Set without statusNow(), so no signal is sent until the outcome is known.
        m_status.state = State::Asking;
        askSystemPortmapper();
    } else {
        serveOwnPortmapper();
    }
}

void PortmapperService::unmap()
{
    if (m_systemPortmapper) {
        // Taking the withdrawal's number makes settle() ignore an answer to an earlier mapping.
        m_wish = m_systemPortmapper->want(std::nullopt);
    }
    m_served.reset();
    m_status = {};
    m_datagrams.close();
    m_stream.close();
}

std::vector<Portmapper::Mapping> PortmapperService::mappings() const
{
    using namespace Portmapper;
    // The portmapper lists itself on both transports, even when no program is mapped; the program
    // itself is listed for TCP only.
    std::vector<Mapping> served{{kProgram, kVersion, kTcp, kPort},
                                {kProgram, kVersion, kUdp, kPort}};
    if (m_served) {
        served.push_back({m_program, m_version, kTcp, m_served->port});
    }
    return served;
}

void PortmapperService::serveOwnPortmapper()
{
    PortmapperStatus status;
    const std::string& host = m_served->host;
    std::optional<QString> problem = m_stream.listen({host, Portmapper::kPort});
    if (!problem) {
        problem = m_datagrams.listen(host, Portmapper::kPort);
        if (problem) {
            // Both transports or neither: if UDP cannot listen, TCP is closed again, so a refused
            // state leaves no half-working portmapper.
            m_stream.close();
        }
    }
    if (problem) {
        status.state = PortmapperStatus::State::PortmapperRefused;
        status.problem = problem->toStdString();
    } else {
        status.state = PortmapperStatus::State::OwnPortmapper;
    }
    statusNow(std::move(status));
}

void PortmapperService::askSystemPortmapper()
{
    if (!m_systemPortmapper) {
        m_systemPortmapper = std::make_unique<SystemPortmapper>(
            m_program, m_version, [this](unsigned wish, const SystemPortmapper::Outcome& outcome) {
                // Queued, so settle() runs after want() has returned and m_wish is stored. With
                // this as context, Qt discards the call if the service is destroyed first.
                QMetaObject::invokeMethod(
                    this, [this, wish, outcome] { settle(wish, outcome); }, Qt::QueuedConnection);
            });
    }
    m_wish = m_systemPortmapper->want(Rpcbind::tcpAddress(m_served->host, m_served->port));
}

void PortmapperService::settle(unsigned wish, const SystemPortmapper::Outcome& outcome)
{
    if (wish != m_wish || !m_served) {
        return; // a newer wish's outcome is on its way
    }
    using Kind = SystemPortmapper::Outcome::Kind;
    using State = PortmapperStatus::State;
    PortmapperStatus status;
    switch (outcome.kind) {
    case Kind::Registered:
        status.state = State::SystemPortmapper;
        break;
    // The answer to a withdrawal; unmap() has already reset the status.
    case Kind::Unregistered:
        return;
    case Kind::HeldByAnother:
    case Kind::StaleOfAnotherUser: {
        status.state =
            outcome.kind == Kind::HeldByAnother ? State::HeldByAnother : State::StaleOfAnotherUser;
        const auto held = Rpcbind::hostAndPort(outcome.held.address);
        // Port 0 means that the holder's address could not be parsed.
        status.heldPort = held ? held->port : 0;
        status.heldOwner = outcome.held.owner;
        break;
    }
    case Kind::Silent:
        status.state = State::RpcbindSilent;
        break;
    case Kind::Refused:
        status.state = State::RpcbindRefused;
        break;
    case Kind::Absent: // a socket left by an rpcbind that has ended
        // m_served is known to be set here, so the fallback can use its host.
        serveOwnPortmapper();
        return;
    }
    statusNow(std::move(status));
}

void PortmapperService::statusNow(PortmapperStatus status)
{
    if (status == m_status) {
        return;
    }
    m_status = std::move(status);
    // Listeners read status() on delivery, so after several quick changes they see the last one.
    QMetaObject::invokeMethod(this, &PortmapperService::statusChanged, Qt::QueuedConnection);
}

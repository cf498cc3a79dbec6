/*
 * Serves SCPI conversations over TCP and keeps the mDNS announcement in step with the listening
 * socket.
 */
#include "ScpiServer.h"

ScpiServer::ScpiServer(ConversationFactory conversations, std::string identity, QObject* parent)
    : ProtocolServer(
          [conversations = std::move(conversations)](
              std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
              // A raw socket is a stream of its own: each conversation is
              // its client's session.
              return conversations(std::move(answerReady));
          },
          parent),
      m_identity(std::move(identity))
{
}

std::optional<QString> ScpiServer::listen(const ListenAddress& address)
{
    // Withdrawn first, so a failed listen leaves no announcement of the old port.
    m_announcement.withdraw();
    if (auto problem = ProtocolServer::listen(address)) {
        return problem;
    }
    if (!address.isLoopback()) {
        // serverPort() is read after listening succeeded, so the announced port is the socket's
        // own.
        m_announcement.announce(
            {"_scpi-raw._tcp", serverPort(), address.host, lxiText(m_identity)});
    }
    return std::nullopt;
}

void ScpiServer::close()
{
    m_announcement.withdraw();
    ProtocolServer::close();
}

ScpiServer::~ScpiServer()
{
    // Run here, while the members that close() uses still exist.
    close();
}

/*
 * Ties the mDNS announcement to the time the server listens: withdrawn before each change, and
 * made only after listening succeeds, when serverPort() is known.
 */
#include "AnnouncedServer.h"

AnnouncedServer::AnnouncedServer(SessionFactory makeSession, std::string type,
                                 std::vector<std::pair<std::string, std::string>> text,
                                 QObject* parent)
    : ProtocolServer(std::move(makeSession), parent), m_type(std::move(type)),
      m_text(std::move(text))
{
}

std::optional<QString> AnnouncedServer::listen(const ListenAddress& address)
{
    m_announcement.withdraw();
    if (auto problem = ProtocolServer::listen(address)) {
        return problem;
    }
    if (!address.isLoopback()) {
        m_announcement.announce({m_type, serverPort(), address.host, m_text});
    }
    return std::nullopt;
}

void AnnouncedServer::close()
{
    m_announcement.withdraw();
    ProtocolServer::close();
}

AnnouncedServer::~AnnouncedServer()
{
    // Runs while m_announcement still exists, since close() withdraws it before the base stops
    // serving.
    close();
}

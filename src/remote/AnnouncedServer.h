#pragma once

#include "ProtocolServer.h"
#include "ServiceAnnouncement.h"

#include <string>
#include <utility>
#include <vector>

// A protocol's server that lab software finds by itself: beyond the
// loopback it is announced over mDNS as its service type, with its TXT
// keys, while it listens. Its clients are served as every ProtocolServer's.
class AnnouncedServer final : public ProtocolServer
{
public:
    // type: the DNS-SD service type ("_lxi._tcp"); text: its TXT keys and
    // values (lxiText()).
    AnnouncedServer(SessionFactory makeSession, std::string type,
                    std::vector<std::pair<std::string, std::string>> text,
                    QObject* parent = nullptr);
    // Every client ends before what its session talks to.
    ~AnnouncedServer() override;

    std::optional<QString> listen(const ListenAddress& address) override;
    void close() override;

private:
    ServiceAnnouncement m_announcement;
    std::string m_type;
    std::vector<std::pair<std::string, std::string>> m_text;
};

#pragma once

#include "Conversation.h"
#include "ProtocolServer.h"
#include "ServiceAnnouncement.h"

#include <string>

// The lab instruments' server: the instrument's conversations over a raw
// TCP socket, as test scripts reach a signal generator on port 5025. Its
// clients are served on the event loop, as rigctl's are: each unit of a
// client's message runs in order against the one instrument and sees what
// every unit before it did. Beyond the loopback it is announced over mDNS
// as _scpi-raw._tcp.
class ScpiServer final : public ProtocolServer
{
public:
    // conversations: each client's with the instrument, whose *IDN? answer
    // identity is (for mDNS); the instrument outlives the server.
    ScpiServer(ConversationFactory conversations, std::string identity, QObject* parent = nullptr);
    // Every client ends before the instrument it talks to.
    ~ScpiServer() override;

    std::optional<QString> listen(const ListenAddress& address) override;
    void close() override;

private:
    ServiceAnnouncement m_announcement;
    std::string m_identity;
};

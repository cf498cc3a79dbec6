#include "RigctlServer.h"

#include "ClientConnection.h"
#include "RigctlSession.h"
#include "StreamSocket.h"

namespace {

class RigctlClient final : public ClientSession
{
public:
    RigctlClient(RigctlTarget& target, std::function<void()> answerReady)
        : m_session(target, std::move(answerReady))
    {
    }

    bool feed(std::string_view bytes, std::string& replies) override
    {
        return m_session.feed(bytes, replies);
    }
    bool wantsInput() const override { return m_session.wantsInput(); }

private:
    RigctlSession m_session;
};

} // namespace

RigctlServer::RigctlServer(RigctlTarget& target, QObject* parent)
    : ProtocolServer(
          [&target](std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
              return std::make_unique<RigctlClient>(target, std::move(answerReady));
          },
          parent)
{
}

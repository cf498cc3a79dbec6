#include "ScpiServer.h"

#include "ClientConnection.h"
#include "ScpiSession.h"
#include "StreamSocket.h"

namespace {

class ScpiClient final : public ClientSession
{
public:
    ScpiClient(ScpiInstrument& instrument, std::function<void()> answerReady)
        : m_session(instrument, std::move(answerReady))
    {
    }

    bool feed(std::string_view bytes, std::string& replies) override
    {
        m_session.feed(bytes, replies);
        return false;
    }
    bool wantsInput() const override { return m_session.wantsInput(); }

private:
    ScpiSession m_session;
};

} // namespace

ScpiServer::ScpiServer(ScpiInstrument& instrument, QObject* parent)
    : ProtocolServer(
          [&instrument](std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
              return std::make_unique<ScpiClient>(instrument, std::move(answerReady));
          },
          parent),
      m_identity(instrument.identity())
{
}

std::optional<QString> ScpiServer::listen(const ListenAddress& address)
{
    m_announcement.withdraw();
    if (auto problem = ProtocolServer::listen(address)) {
        return problem;
    }
    if (!address.isLoopback()) {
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
    close();
}

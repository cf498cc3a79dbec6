#include "ScpiServer.h"

#include "ClientThread.h"
#include "ScpiSession.h"
#include "ServingLock.h"

namespace {

class ScpiClient final : public ClientSession
{
public:
    ScpiClient(ScpiInstrument& instrument, std::function<void()> answerReady)
        : m_session(instrument, std::move(answerReady))
    {
    }

    Output feed(std::string_view bytes) override { return {m_session.feed(bytes)}; }
    bool wantsInput() const override { return m_session.wantsInput(); }

private:
    ScpiSession m_session;
};

} // namespace

ScpiServer::ScpiServer(ScpiTarget& target, std::string identity, QObject* parent)
    : LineServer(
          [this](qintptr descriptor) -> ServedClient* {
              return new ClientThread(
                  descriptor,
                  [this](std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
                      return std::make_unique<ScpiClient>(m_instrument, std::move(answerReady));
                  },
                  m_serving);
          },
          parent),
      m_serving(std::make_shared<ServingLock>()), m_line(target, m_serving),
      m_instrument(m_line, std::move(identity))
{
}

ScpiServer::~ScpiServer()
{
    // Every client's thread ends before the instrument they share.
    close();
}

void ScpiServer::close()
{
    {
        // A thread waiting for an answer from the loop, which is here,
        // waits no more.
        const std::lock_guard held(m_serving->mutex);
        m_serving->closing = true;
    }
    m_serving->changed.notify_all();
    LineServer::close();
    const std::lock_guard held(m_serving->mutex);
    m_serving->closing = false;
}

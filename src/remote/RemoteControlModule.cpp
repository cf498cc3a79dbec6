#include "ListenAddress.h"
#include "RemoteControl.h"
#include "RigctlServer.h"

#include <memory>

namespace {

class RigctlRemoteControl final : public RemoteControl
{
public:
    explicit RigctlRemoteControl(const ListenAddress& address) : m_address(address) {}

    QString address() const override { return m_address.toString(); }
    bool isLoopback() const override { return m_address.address.isLoopback(); }

    std::optional<QString> listen(RigctlTarget& target) override
    {
        if (!m_server) {
            m_server = std::make_unique<RigctlServer>(target);
        }
        return m_server->listen(m_address);
    }

    void close() override
    {
        if (m_server) {
            m_server->close();
        }
    }

    bool isListening() const override { return m_server && m_server->isListening(); }

private:
    ListenAddress m_address;
    std::unique_ptr<RigctlServer> m_server;
};

} // namespace

extern "C" const char orlendRemoteModuleVersion[] = ORLEND_VERSION;

extern "C" RemoteControl* orlendMakeRemoteControl(const QString& listenText)
{
    const std::optional<ListenAddress> address = parseListenAddress(listenText);
    return address ? new RigctlRemoteControl(*address) : nullptr;
}

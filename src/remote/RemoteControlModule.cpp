/*
 * Builds a server of either protocol from a text address and hands it out behind its control
 * interface. The two makers parse the address first, so a control exists only for text that
 * parsed. A control starts with a factory instead of a server: the first listen() runs the factory
 * with the caller's target, and later calls reuse that server.
 */
#include "ListenAddress.h"
#include "RemoteControl.h"
#include "RigctlServer.h"
#include "ScpiServer.h"

#include <functional>
#include <memory>

namespace {

// A server of either protocol, made when it first listens.
template <typename Interface, typename Server, typename Target>
class ServerControl final : public Interface
{
public:
    using MakeServer = std::function<std::unique_ptr<Server>(Target&)>;

    ServerControl(const ListenAddress& address, MakeServer make)
        : m_address(address), m_make(std::move(make))
    {
    }

    QString address() const override { return m_address.toString(); }
    bool isLoopback() const override { return m_address.address.isLoopback(); }

    std::optional<QString> listen(Target& target) override
    {
        // close() keeps the server, so the target given at the first listen() stays in use; a
        // target passed later is not looked at.
        if (!m_server) {
            m_server = m_make(target);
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
    MakeServer m_make;
    std::unique_ptr<Server> m_server;
};

} // namespace

// Declared this way the array has an unmangled name and external linkage, which a const at
// namespace scope would otherwise lack.
extern "C" const char orlendRemoteModuleVersion[] = ORLEND_VERSION;

// Null means the text did not parse; otherwise the caller owns the returned object.
extern "C" RemoteControl* orlendMakeRemoteControl(const QString& listenText)
{
    const std::optional<ListenAddress> address = parseListenAddress(listenText);
    if (!address) {
        return nullptr;
    }
    return new ServerControl<RemoteControl, RigctlServer, RigctlTarget>(
        *address, [](RigctlTarget& target) { return std::make_unique<RigctlServer>(target); });
}

extern "C" ScpiControl* orlendMakeScpiControl(const QString& listenText)
{
    const std::optional<ListenAddress> address =
        parseListenAddress(listenText, ListenAddress::kScpiPort);
    if (!address) {
        return nullptr;
    }
    return new ServerControl<ScpiControl, ScpiServer, ScpiTarget>(*address, [](ScpiTarget& target) {
        // Four comma-separated fields, with 0 in the place of the serial number.
        return std::make_unique<ScpiServer>(target,
                                            "orlend,serial DDS synthesizer,0," ORLEND_VERSION);
    });
}

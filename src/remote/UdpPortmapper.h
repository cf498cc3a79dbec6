#pragma once

#include "ListenAddress.h"
#include "Portmapper.h"
#include "SocketCalls.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The portmapper over UDP, as discovery asks it: a datagram a call, a
// datagram its reply, broadcasts to the address's interface answered too
// (from the address). A datagram that is no call is dropped, whatever its
// size.
class UdpPortmapper final : public QObject
{
    Q_OBJECT

public:
    using Mappings = std::function<std::vector<Portmapper::Mapping>()>;
    explicit UdpPortmapper(Mappings mappings, QObject* parent = nullptr);
    ~UdpPortmapper() override;

    // Nothing when listening; otherwise the system's reason.
    std::optional<QString> listen(const std::string& numericHost, quint16 port);
    void close();

private:
    // Answers what waits on one of the endpoint's descriptors.
    void answerWaiting(qintptr descriptor);

    Mappings m_mappings;
    SocketCalls::DatagramEndpoint m_endpoint;
    // One for each descriptor of the endpoint's.
    std::vector<std::unique_ptr<QSocketNotifier>> m_waiting;
};

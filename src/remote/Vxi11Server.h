#pragma once

#include "ListenAddress.h"
#include "PortmapperService.h"
#include "ProtocolServer.h"
#include "RemoteServer.h"
#include "ServiceAnnouncement.h"
#include "Vxi11Device.h"
#include "Vxi11Reach.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The LAN instrument's server, as lab software finds it by itself
// (TCPIP::host::INSTR): VXI-11's core and abort programs, each on a port
// of the system's choice, the core program's mapped by its portmapper
// service (rpcbind, or its own on port 111). Beyond the loopback it is
// announced over mDNS as _vxi-11._tcp. Its links hold the same
// conversations with the instrument as the raw socket's clients.
class Vxi11Server final : public QObject, public RemoteServer
{
    Q_OBJECT

public:
    // conversations: each link's with the instrument, whose *IDN? answer
    // identity is (for mDNS); the instrument outlives the server.
    Vxi11Server(ConversationFactory conversations, std::string identity, QObject* parent = nullptr);
    // Every link ends before the instrument it talks to.
    ~Vxi11Server() override;

    // Serves on the address's host (its port is not used). Nothing when
    // the core program listens; otherwise the system's reason. Where rpcbind
    // runs, it is asked to map the core program, and answers later.
    std::optional<QString> listen(const ListenAddress& address) override;
    // Where clients find it, as things stand.
    Vxi11Reach reach() const;
    // Stops serving, every link ended; its mapping goes, by rpcbind's
    // leave (a few seconds at most, at the end of the run).
    void close() override;
    bool isListening() const override { return m_core.isListening(); }
    // For older Siglent scope firmware: the core program on two ports, the
    // one clients are sent to changing after each link. From the next
    // listen() on.
    void setAlternatingPorts(bool on) { m_alternatingPorts = on; }

signals:
    // Where clients find it has changed (reach()), once it is known: never
    // from inside a call of the server's, always from the event loop.
    void reachChanged();

private:
    SessionFactory coreSessions();
    void linkMade();
    // Where clients are sent for the core program now.
    quint16 corePort() const;

    Vxi11Device m_device;
    ProtocolServer m_core;
    ProtocolServer m_alternateCore;
    ProtocolServer m_abort;
    PortmapperService m_portmapper{Vxi11::kCoreProgram, Vxi11::kVersion};
    // The numeric host served, while it listens.
    std::string m_host;
    std::vector<std::uint16_t> m_corePorts;
    bool m_alternatingPorts = false;
    bool m_onAlternate = false;
    ServiceAnnouncement m_announcement;
    std::string m_identity;
};

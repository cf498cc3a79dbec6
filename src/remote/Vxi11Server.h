#pragma once

#include "ListenAddress.h"
#include "ProtocolServer.h"
#include "RemoteServer.h"
#include "ServiceAnnouncement.h"
#include "UdpPortmapper.h"
#include "Vxi11Device.h"

#include <QObject>

#include <optional>
#include <vector>

class ScpiInstrument;

// The LAN instrument's server, as lab software finds it by itself
// (TCPIP::host::INSTR): VXI-11's core and abort channels, each on a port
// of the system's choice, and where clients ask for the core channel's:
// the system's portmapper where one runs, otherwise one of its own on port
// 111 of the address, over TCP and UDP (discovery's broadcast). Beyond the
// loopback it is announced over mDNS as _vxi-11._tcp. Its links talk to the
// same SCPI instrument as the SCPI server's clients.
class Vxi11Server final : public QObject, public RemoteServer
{
    Q_OBJECT

public:
    explicit Vxi11Server(ScpiInstrument& instrument, QObject* parent = nullptr);
    // Every link ends before the instrument it talks to.
    ~Vxi11Server() override;

    // Serves on the address's host (its port is not used). Nothing when
    // the core channel listens; otherwise the system's reason.
    std::optional<QString> listen(const ListenAddress& address) override;
    // Where clients find it once listening.
    enum class Finding
    {
        SystemPortmapper, // registered with the system's (rpcbind)
        OwnPortmapper,    // on port 111
        NotFound,         // neither: why, in portmapperProblem()
    };
    Finding finding() const { return m_finding; }
    // Why its own portmapper could not listen, where it could not.
    const QString& portmapperProblem() const { return m_portmapperProblem; }
    // Stops serving, every link ended, its mapping gone.
    void close() override;
    bool isListening() const override { return m_core.isListening(); }
    // Where clients are sent for the core channel now.
    quint16 corePort() const;
    // For older Siglent scope firmware: the core channel on two ports, the
    // one clients are sent to changing after each link. From the next
    // listen() on.
    void setAlternatingPorts(bool on) { m_alternatingPorts = on; }

private:
    std::optional<QString> listenPortmapper(const ListenAddress& address);
    SessionFactory coreSessions();
    void linkMade();
    // What the portmapper of its own says is served where.
    std::vector<Portmapper::Mapping> mappings() const;

    Vxi11Device m_device;
    ProtocolServer m_core;
    ProtocolServer m_alternateCore;
    ProtocolServer m_abort;
    ProtocolServer m_portmapperStream;
    UdpPortmapper m_portmapperDatagrams;
    Finding m_finding = Finding::NotFound;
    bool m_alternatingPorts = false;
    bool m_onAlternate = false;
    QString m_portmapperProblem;
    ServiceAnnouncement m_announcement;
    std::string m_identity;
};

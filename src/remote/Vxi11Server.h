#pragma once

#include "ListenAddress.h"
#include "ProtocolServer.h"
#include "RemoteServer.h"
#include "ServiceAnnouncement.h"
#include "SystemPortmapper.h"
#include "UdpPortmapper.h"
#include "Vxi11Device.h"
#include "Vxi11Reach.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The LAN instrument's server, as lab software finds it by itself
// (TCPIP::host::INSTR): VXI-11's core and abort programs, each on a port
// of the system's choice, and where clients ask for the core program's:
// the system's portmapper where one runs (another live program's mapping
// there left alone), otherwise one of its own on port 111 of the address,
// over TCP and UDP (discovery's broadcast). Beyond the
// loopback it is announced over mDNS as _vxi-11._tcp. Its links hold the
// same conversations with the instrument as the SCPI server's clients.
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
    const Vxi11Reach& reach() const { return m_reach; }
    // Stops serving, every link ended; its mapping goes, by rpcbind's
    // leave (a few seconds at most, at the end of the run).
    void close() override;
    bool isListening() const override { return m_core.isListening(); }
    // Where clients are sent for the core program now.
    quint16 corePort() const;
    // For older Siglent scope firmware: the core program on two ports, the
    // one clients are sent to changing after each link. From the next
    // listen() on.
    void setAlternatingPorts(bool on) { m_alternatingPorts = on; }

signals:
    // Where clients find it has changed (reach()), once it is known: never
    // from inside a call of the server's, always from the event loop.
    void reachChanged();

private:
    std::optional<QString> listenPortmapper(const ListenAddress& address);
    // Its own portmapper where it can listen; reach() says which.
    void serveOwnPortmapper();
    // rpcbind asked to map the core program to the port of the moment.
    void askSystemPortmapper();
    // What rpcbind made of a wish, if it is still the newest.
    void settle(unsigned wish, const SystemPortmapper::Outcome& outcome);
    // reach() as it is now, told from the event loop if it changed.
    void reachNow(Vxi11Reach reach);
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
    ListenAddress m_address;
    Vxi11Reach m_reach;
    bool m_alternatingPorts = false;
    bool m_onAlternate = false;
    // Made the first time rpcbind is found; it keeps the mapping, and
    // removes it at the end.
    std::unique_ptr<SystemPortmapper> m_systemPortmapper;
    // The newest wish told to it.
    unsigned m_wish = 0;
    ServiceAnnouncement m_announcement;
    std::string m_identity;
};

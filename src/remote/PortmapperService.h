#pragma once

#include "ListenAddress.h"
#include "PortmapperStatus.h"
#include "ProtocolServer.h"
#include "SystemPortmapper.h"
#include "UdpPortmapper.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Where ONC RPC clients ask which port a program is served on: the
// system's portmapper where one runs (rpcbind; another live program's
// mapping there left alone), otherwise one of its own on port 111 of the
// program's address, over TCP and UDP (discovery's broadcast). It maps one
// program's version, its server's.
class PortmapperService final : public QObject
{
    Q_OBJECT

public:
    PortmapperService(std::uint32_t program, std::uint32_t version, QObject* parent = nullptr);
    // Its mapping goes, by rpcbind's leave (a few seconds at most).
    ~PortmapperService() override;

    // The program's version served over TCP at served (a numeric host and
    // the port) from now on; called again as the port changes. rpcbind,
    // where it runs, answers later.
    void map(const ListenAddress& served);
    // The mapping taken back: rpcbind's removed, by its leave, and its own
    // portmapper closed.
    void unmap();
    const PortmapperStatus& status() const { return m_status; }

signals:
    // status() has changed, once it is known: never from inside a call of
    // the service's, always from the event loop.
    void statusChanged();

private:
    // Its own portmapper where it can listen; status() says which.
    void serveOwnPortmapper();
    // rpcbind asked to map the program to the port of the moment.
    void askSystemPortmapper();
    // What rpcbind made of a wish, if it is still the newest.
    void settle(unsigned wish, const SystemPortmapper::Outcome& outcome);
    // status() as it is now, told from the event loop if it changed.
    void statusNow(PortmapperStatus status);
    // What its own portmapper says is served where.
    std::vector<Portmapper::Mapping> mappings() const;

    std::uint32_t m_program;
    std::uint32_t m_version;
    ProtocolServer m_stream;
    UdpPortmapper m_datagrams;
    // Where the program is served, while it is mapped.
    std::optional<ListenAddress> m_served;
    PortmapperStatus m_status;
    // Made the first time rpcbind is found; it keeps the mapping, and
    // removes it at the end.
    std::unique_ptr<SystemPortmapper> m_systemPortmapper;
    // The newest wish told to it.
    unsigned m_wish = 0;
};

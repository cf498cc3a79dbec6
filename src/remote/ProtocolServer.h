#pragma once

#include "ClientSession.h"
#include "ListenAddress.h"
#include "ListeningSocket.h"
#include "RemoteServer.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class ClientConnection;
class StreamSocket;

// A server of a protocol over TCP, on the event loop like the rest
// of the program: each client gets its own session of the protocol.
class ProtocolServer : public QObject, public RemoteServer
{
    Q_OBJECT

public:
    // At the limit, a new client takes the place of the one that has been
    // idle longest with nothing pending; where every client waits for an
    // answer, the newcomer is refused with a text line that says why. A session
    // may let its connection give way even while it waits (after every
    // idle one), or keep it whatever comes (ClientSession::place()).
    static constexpr int kMostClients = 16;

    // makeSession: the protocol's session for each new client.
    explicit ProtocolServer(SessionFactory makeSession, QObject* parent = nullptr);

    // What a newcomer refused for want of room is told, for a protocol of
    // text lines (the default says why); empty: the connection just closes.
    void setRefusal(std::string refusal) { m_refusal = std::move(refusal); }
    // Nothing when listening; otherwise the system's reason.
    std::optional<QString> listen(const ListenAddress& address) override;
    // Stops listening and ends every connection.
    void close() override;
    bool isListening() const override { return m_listening.isListening(); }
    quint16 serverPort() const { return m_listening.port(); }
    int clientCount() const;

private:
    void accept(qintptr descriptor);
    // Whether a newcomer may have a place, dropping an idle client if need be.
    bool makeRoom();
    void refuse(StreamSocket* socket);
    // The connected clients, not those on their way out.
    QList<ClientConnection*> clients() const;

    SessionFactory m_makeSession;
    ListeningSocket m_listening;
    std::string m_refusal = "orlend: all " + std::to_string(kMostClients) +
                            " connections are waiting for answers; try again later\n";
};

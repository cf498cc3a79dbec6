#pragma once

#include "ListenAddress.h"
#include "ServedClient.h"
#include "StreamServer.h"

#include <QObject>

#include <functional>
#include <optional>

class StreamSocket;

// A server of a line protocol over TCP, listening on the window's thread
// like the rest of the program: each client gets its own session of the
// protocol, served as the protocol's server makes its clients.
class LineServer : public QObject
{
    Q_OBJECT

public:
    // At the limit, a new client takes the place of the one that has been
    // idle longest with nothing pending; where every client waits for an
    // answer, the newcomer is refused with a line that says why.
    static constexpr int kMostClients = 16;

    // The client on a connected stream, which it then owns.
    using ClientFactory = std::function<ServedClient*(qintptr descriptor)>;

    explicit LineServer(ClientFactory makeClient, QObject* parent = nullptr);

    // Nothing when listening; otherwise the system's reason.
    std::optional<QString> listen(const ListenAddress& address);
    // Stops listening and ends every connection.
    virtual void close();
    bool isListening() const { return m_server.isListening(); }
    quint16 serverPort() const { return m_server.serverPort(); }
    int clientCount() const;

private:
    void accept(qintptr descriptor);
    // Whether a newcomer may have a place, dropping an idle client if need be.
    bool makeRoom();
    void refuse(StreamSocket* socket);
    // The connected clients, not those on their way out.
    QList<ServedClient*> clients() const;

    ClientFactory m_makeClient;
    StreamServer m_server;
};

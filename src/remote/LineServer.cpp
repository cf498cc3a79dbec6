/*
 * Accepts connections for a line protocol and keeps their number bounded. Each descriptor that
 * arrives first needs a place from makeRoom(), then goes either to a client made by the factory or
 * to a socket that sends one refusal line. The server holds its clients only as QObject children,
 * so counting, dropping and closing all start from clients().
 */
#include "LineServer.h"

#include "StreamSocket.h"

#include <algorithm>

LineServer::LineServer(ClientFactory makeClient, QObject* parent)
    : QObject(parent), m_makeClient(std::move(makeClient))
{
    connect(&m_server, &StreamServer::connectionArrived, this, &LineServer::accept);
}

std::optional<QString> LineServer::listen(const ListenAddress& address)
{
    // Comes before the new address is tried, so a failed listen leaves the server closed and its
    // earlier clients gone.
    close();
    if (!m_server.listen(address.address, address.port)) {
        return m_server.errorString();
    }
    return std::nullopt;
}

void LineServer::close()
{
    m_server.close();
    // clients() returns a list of its own, so deleting a child doesn't disturb this loop.
    for (ServedClient* client : clients()) {
        delete client;
    }
}

int LineServer::clientCount() const
{
    return static_cast<int>(clients().size());
}

QList<ServedClient*> LineServer::clients() const
{
    QList<ServedClient*> found;
    for (ServedClient* client : findChildren<ServedClient*>(Qt::FindDirectChildrenOnly)) {
        if (!client->isFinished()) {
            found.append(client);
        }
    }
    return found;
}

void LineServer::accept(qintptr descriptor)
{
    if (!makeRoom()) {
        refuse(new StreamSocket(descriptor));
        return;
    }
    ServedClient* client = m_makeClient(descriptor);
    // From here on clients() finds it, and it counts towards kMostClients.
    client->setParent(this);
    connect(client, &ServedClient::finished, client, &QObject::deleteLater);
}

bool LineServer::makeRoom()
{
    QList<ServedClient*> idle = clients();
    if (idle.size() < kMostClients) {
        return true;
    }
    // Only a client that waits for nothing may give way: one waiting for
    // its answer never loses it to a newcomer.
    idle.removeIf([](const ServedClient* client) { return client->isWaiting(); });
    // With 16 clients of which 3 aren't waiting, the one of those 3 with the earliest lastActive()
    // goes.
    if (idle.isEmpty()) {
        return false;
    }
    // The longest idle: connections that say nothing never lock a working
    // client out.
    (*std::min_element(idle.begin(), idle.end(), [](const ServedClient* a, const ServedClient* b) {
        return a->lastActive() < b->lastActive();
    }))->drop();
    return true;
}

void LineServer::refuse(StreamSocket* socket)
{
    socket->setParent(this);
    socket->setReading(false);
    connect(socket, &StreamSocket::disconnected, socket, &QObject::deleteLater);
    socket->write("orlend: all " + std::to_string(kMostClients) +
                  " connections are waiting for answers; try again later\n");
    socket->disconnectFromHost();
}

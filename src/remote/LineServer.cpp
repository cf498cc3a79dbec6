#include "LineServer.h"

#include <QTcpSocket>

#include <algorithm>

LineServer::LineServer(ClientConnection::SessionFactory makeSession, QObject* parent)
    : QObject(parent), m_makeSession(std::move(makeSession))
{
    connect(&m_server, &QTcpServer::newConnection, this, &LineServer::acceptClients);
}

std::optional<QString> LineServer::listen(const ListenAddress& address)
{
    close();
    if (!m_server.listen(address.address, address.port)) {
        return m_server.errorString();
    }
    return std::nullopt;
}

void LineServer::close()
{
    m_server.close();
    for (ClientConnection* client : clients()) {
        delete client;
    }
}

int LineServer::clientCount() const
{
    return static_cast<int>(clients().size());
}

QList<ClientConnection*> LineServer::clients() const
{
    QList<ClientConnection*> found;
    for (ClientConnection* client : findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly)) {
        if (!client->isFinished()) {
            found.append(client);
        }
    }
    return found;
}

void LineServer::acceptClients()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const QList<ClientConnection*> connected = clients();
        if (connected.size() >= kMostClients) {
            // The one that has been silent longest gives way: connections
            // that say nothing never lock a working client out.
            (*std::min_element(connected.begin(), connected.end(),
                               [](const ClientConnection* a, const ClientConnection* b) {
                                   return a->lastHeard() < b->lastHeard();
                               }))
                ->drop();
        }
        auto* client = new ClientConnection(socket, m_makeSession, this);
        connect(client, &ClientConnection::finished, client, &QObject::deleteLater);
    }
}

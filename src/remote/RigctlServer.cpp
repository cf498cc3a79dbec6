#include "RigctlServer.h"

#include "RigctlConnection.h"

#include <QTcpSocket>

#include <algorithm>

RigctlServer::RigctlServer(RigctlTarget& target, QObject* parent)
    : QObject(parent), m_target(target)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RigctlServer::acceptClients);
}

std::optional<QString> RigctlServer::listen(const ListenAddress& address)
{
    close();
    if (!m_server.listen(address.address, address.port)) {
        return m_server.errorString();
    }
    return std::nullopt;
}

void RigctlServer::close()
{
    m_server.close();
    for (RigctlConnection* client : clients()) {
        delete client;
    }
}

int RigctlServer::clientCount() const
{
    return static_cast<int>(clients().size());
}

QList<RigctlConnection*> RigctlServer::clients() const
{
    QList<RigctlConnection*> found;
    for (RigctlConnection* client : findChildren<RigctlConnection*>(Qt::FindDirectChildrenOnly)) {
        if (!client->isFinished()) {
            found.append(client);
        }
    }
    return found;
}

void RigctlServer::acceptClients()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const QList<RigctlConnection*> connected = clients();
        if (connected.size() >= kMostClients) {
            // The one that has been silent longest gives way: connections
            // that say nothing never lock a working client out.
            (*std::min_element(connected.begin(), connected.end(),
                               [](const RigctlConnection* a, const RigctlConnection* b) {
                                   return a->lastHeard() < b->lastHeard();
                               }))
                ->drop();
        }
        auto* client = new RigctlConnection(socket, m_target, this);
        connect(client, &RigctlConnection::finished, client, &QObject::deleteLater);
    }
}

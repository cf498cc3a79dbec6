#include "RigctlServer.h"

#include "RigctlConnection.h"

#include <QTcpSocket>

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
    for (RigctlConnection* client : findChildren<RigctlConnection*>(Qt::FindDirectChildrenOnly)) {
        delete client;
    }
    m_clients = 0;
}

void RigctlServer::acceptClients()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_clients >= kMostClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_clients;
        auto* client = new RigctlConnection(socket, m_target, this);
        connect(client, &RigctlConnection::finished, this, [this, client] {
            --m_clients;
            client->deleteLater();
        });
    }
}

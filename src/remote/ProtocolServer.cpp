#include "ProtocolServer.h"

#include "ClientConnection.h"
#include "StreamSocket.h"

#include <algorithm>
#include <utility>

ProtocolServer::ProtocolServer(SessionFactory makeSession, QObject* parent)
    : QObject(parent), m_makeSession(std::move(makeSession))
{
    connect(&m_listening, &ListeningSocket::connectionArrived, this, &ProtocolServer::accept);
}

std::optional<QString> ProtocolServer::listen(const ListenAddress& address)
{
    close();
    return m_listening.listen(address);
}

void ProtocolServer::close()
{
    m_listening.close();
    // Those on their way out too: a session's calls still to come from the
    // line go with it.
    qDeleteAll(findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<StreamSocket*>(Qt::FindDirectChildrenOnly));
}

int ProtocolServer::clientCount() const
{
    return static_cast<int>(clients().size());
}

QList<ClientConnection*> ProtocolServer::clients() const
{
    QList<ClientConnection*> found;
    for (ClientConnection* client : findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly)) {
        if (!client->isFinished()) {
            found.append(client);
        }
    }
    return found;
}

void ProtocolServer::accept(qintptr descriptor)
{
    if (!makeRoom()) {
        refuse(new StreamSocket(descriptor));
        return;
    }
    auto* client = new ClientConnection(new StreamSocket(descriptor), m_makeSession, this);
    connect(client, &ClientConnection::finished, client, &QObject::deleteLater);
}

bool ProtocolServer::makeRoom()
{
    QList<ClientConnection*> yielding = clients();
    if (yielding.size() < kMostClients) {
        return true;
    }
    // A client waiting for its answer keeps it, unless its session lets
    // even a wait give way; one its session keeps never goes.
    yielding.removeIf([](const ClientConnection* client) {
        switch (client->place()) {
        case ClientSession::Place::HeldWhileWaiting:
            return client->isWaiting();
        case ClientSession::Place::GivenUpWhenNeeded:
            return false;
        case ClientSession::Place::Kept:
            return true;
        }
        return true;
    });
    if (yielding.isEmpty()) {
        return false;
    }
    // The idle before those that wait, and of each the longest idle, so
    // that connections that say nothing never lock a working client out.
    (*std::min_element(yielding.begin(), yielding.end(),
                       [](const ClientConnection* a, const ClientConnection* b) {
                           return std::pair(a->isWaiting(), a->lastActive()) <
                                  std::pair(b->isWaiting(), b->lastActive());
                       }))
        ->drop();
    return true;
}

void ProtocolServer::refuse(StreamSocket* socket)
{
    socket->setParent(this);
    socket->setReading(false);
    connect(socket, &StreamSocket::disconnected, socket, &QObject::deleteLater);
    if (!m_refusal.empty()) {
        socket->write(m_refusal);
    }
    socket->disconnectFromHost();
}

#include "RigctlConnection.h"

#include <QTcpSocket>

RigctlConnection::RigctlConnection(QTcpSocket* socket, RigctlTarget& target, QObject* parent)
    : QObject(parent), m_socket(socket), m_session(target)
{
    m_socket->setParent(this);
    // Past this Qt leaves the bytes with the system, which slows the sender.
    m_socket->setReadBufferSize(kReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &RigctlConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &RigctlConnection::finished);
}

void RigctlConnection::onReadyRead()
{
    const QByteArray received = m_socket->readAll();
    const RigctlSession::Output output = m_session.feed(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    m_socket->write(output.replies.data(), static_cast<qint64>(output.replies.size()));
    if (output.close) {
        m_socket->disconnectFromHost();
    } else if (m_socket->bytesToWrite() > kPendingReplyBytes) {
        m_socket->abort(); // it does not read its replies
    }
}

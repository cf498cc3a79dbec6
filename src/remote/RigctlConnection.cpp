#include "RigctlConnection.h"

#include <QTcpSocket>

RigctlConnection::RigctlConnection(QTcpSocket* socket, RigctlTarget& target, QObject* parent)
    : QObject(parent), m_socket(socket),
      // A set's answer comes from the pacing; what followed it is read then.
      m_session(target, [this] {
          QMetaObject::invokeMethod(this, &RigctlConnection::onReadyRead, Qt::QueuedConnection);
      })
{
    m_socket->setParent(this);
    // Past this Qt leaves the bytes with the system, which slows the sender.
    m_socket->setReadBufferSize(kReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &RigctlConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &RigctlConnection::finished);
}

void RigctlConnection::onReadyRead()
{
    // While a set waits for the line, what the client sends stays with Qt
    // (and past its buffer, with the system), to be read in its turn.
    const QByteArray received = m_session.waitingForLine() ? QByteArray() : m_socket->readAll();
    const RigctlSession::Output output = m_session.feed(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    m_socket->write(output.replies.data(), static_cast<qint64>(output.replies.size()));
    if (output.close) {
        m_socket->disconnectFromHost();
    } else if (m_socket->bytesToWrite() > kPendingReplyBytes) {
        m_socket->abort(); // it does not read its replies
    }
}

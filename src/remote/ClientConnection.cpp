#include "ClientConnection.h"

#include <QTcpSocket>

namespace {

// Read at a time: the sessions take bytes split anywhere.
constexpr qint64 kReadChunk = 1024;

} // namespace

ClientConnection::ClientConnection(QTcpSocket* socket, const SessionFactory& makeSession,
                                   QObject* parent)
    : QObject(parent), m_socket(socket),
      // An answer that waited on the line comes from the pacing; what
      // followed it is read then.
      m_session(makeSession([this] {
          QMetaObject::invokeMethod(this, &ClientConnection::onReadyRead, Qt::QueuedConnection);
      }))
{
    m_socket->setParent(this);
    // Past this Qt leaves the bytes with the system, which slows the sender.
    m_socket->setReadBufferSize(kReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_finished = true;
        emit finished();
    });
}

void ClientConnection::drop()
{
    m_socket->abort();
}

void ClientConnection::onReadyRead()
{
    if (m_socket->bytesAvailable() > 0) {
        m_lastHeard = std::chrono::steady_clock::now();
    }
    // A line at a time, so that what is queued for the client is checked
    // after every reply; while a command waits for the line, what the
    // client sends stays with Qt (and past its buffer, with the system).
    do {
        if (!answer(m_session->wantsInput() ? m_socket->readLine(kReadChunk) : QByteArray())) {
            return;
        }
    } while (m_session->wantsInput() && m_socket->bytesAvailable() > 0);
}

bool ClientConnection::answer(const QByteArray& received)
{
    const ClientSession::Output output = m_session->feed(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    m_socket->write(output.replies.data(), static_cast<qint64>(output.replies.size()));
    if (m_socket->bytesToWrite() > kPendingReplyBytes) {
        m_socket->abort(); // it does not read its replies
        return false;
    }
    if (output.close) {
        // Every answer before the end goes out first, then the connection
        // closes.
        m_socket->disconnectFromHost();
        return false;
    }
    return true;
}

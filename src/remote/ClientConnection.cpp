#include "ClientConnection.h"

#include <QTcpSocket>

namespace {

using Clock = std::chrono::steady_clock;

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
    m_stalledReader.setSingleShot(true);
    connect(&m_stalledReader, &QTimer::timeout, this, &ClientConnection::dropIfStalled);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ClientConnection::onRepliesTaken);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_finished = true;
        m_stalledReader.stop();
        emit finished();
    });
}

bool ClientConnection::isWaiting() const
{
    return !m_session->wantsInput() || m_socket->bytesToWrite() > 0 ||
           m_socket->bytesAvailable() > 0;
}

void ClientConnection::drop()
{
    m_socket->abort();
}

bool ClientConnection::repliesPileUp() const
{
    return m_socket->bytesToWrite() > kPendingReplyBytes;
}

void ClientConnection::onReadyRead()
{
    if (m_socket->bytesAvailable() > 0) {
        m_lastActive = Clock::now();
    }
    // A line at a time, so that what is queued for the client is checked
    // after every reply; while a command waits for the line, or the replies
    // pile up, what the client sends stays with Qt (and past its buffer,
    // with the system, which slows the sender).
    do {
        if (repliesPileUp()) {
            return; // read on once they have gone
        }
        if (!answer(m_session->wantsInput() ? m_socket->readLine(kReadChunk) : QByteArray())) {
            return;
        }
    } while (m_session->wantsInput() && m_socket->bytesAvailable() > 0);
}

void ClientConnection::onRepliesTaken()
{
    m_lastTaken = m_lastActive = Clock::now();
    if (!repliesPileUp() && m_socket->bytesAvailable() > 0) {
        onReadyRead();
    }
}

void ClientConnection::dropIfStalled()
{
    if (m_socket->bytesToWrite() == 0) {
        return;
    }
    const auto stalledFor = Clock::now() - m_lastTaken;
    if (stalledFor >= kStalledReaderAfter) {
        m_socket->abort(); // it does not read its replies
        return;
    }
    m_stalledReader.start(
        std::chrono::ceil<std::chrono::milliseconds>(kStalledReaderAfter - stalledFor));
}

bool ClientConnection::answer(const QByteArray& received)
{
    const ClientSession::Output output = m_session->feed(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    if (!output.replies.empty()) {
        if (m_socket->bytesToWrite() == 0) {
            m_lastTaken = Clock::now(); // the clock of taking starts now
        }
        m_socket->write(output.replies.data(), static_cast<qint64>(output.replies.size()));
        if (!m_stalledReader.isActive()) {
            m_stalledReader.start(kStalledReaderAfter);
        }
    }
    if (output.close) {
        // Every answer before the end goes out first, then the connection
        // closes.
        m_socket->disconnectFromHost();
        return false;
    }
    return true;
}

#include "ClientConnection.h"

#include <QScopedValueRollback>
#include <QTcpSocket>

namespace {

using Clock = std::chrono::steady_clock;

// Read at a time: the sessions take bytes split anywhere.
constexpr qint64 kReadChunk = 1024;

std::string_view toView(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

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
    // A reply goes out as it is written: Nagle's algorithm would hold it
    // until the client's acknowledgement of the one before.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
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

void ClientConnection::onReadyRead()
{
    // Sending a pass's replies can tell of replies taken at once; the pass
    // under way reads on by itself.
    if (m_reading) {
        return;
    }
    const QScopedValueRollback reading(m_reading, true);
    if (m_socket->bytesAvailable() > 0) {
        m_lastActive = Clock::now();
    }
    // A line at a time, so that what is queued for the client is checked
    // after every reply; while a command waits for the line, or the replies
    // pile up, what the client sends stays with Qt (and past its buffer,
    // with the system, which slows the sender). The replies of one pass go
    // out together.
    bool closing = false;
    do {
        std::string replies;
        do {
            if (m_socket->bytesToWrite() + static_cast<qint64>(replies.size()) >
                kPendingReplyBytes) {
                break; // read on once they have gone
            }
            const QByteArray line =
                m_session->wantsInput() ? m_socket->readLine(kReadChunk) : QByteArray();
            const ClientSession::Output output = m_session->feed(toView(line));
            replies += output.replies;
            closing = output.close;
        } while (!closing && m_session->wantsInput() && m_socket->bytesAvailable() > 0);
        send(replies, closing);
    } while (!closing && m_session->wantsInput() && m_socket->bytesAvailable() > 0 &&
             m_socket->bytesToWrite() <= kPendingReplyBytes);
}

void ClientConnection::onRepliesTaken()
{
    m_lastTaken = m_lastActive = Clock::now();
    if (m_socket->bytesToWrite() <= kPendingReplyBytes && m_socket->bytesAvailable() > 0) {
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

void ClientConnection::send(const std::string& replies, bool closing)
{
    if (!replies.empty()) {
        if (m_socket->bytesToWrite() == 0) {
            m_lastTaken = Clock::now(); // the clock of taking starts now
        }
        m_socket->write(replies.data(), static_cast<qint64>(replies.size()));
        if (!m_stalledReader.isActive()) {
            m_stalledReader.start(kStalledReaderAfter);
        }
    }
    if (closing) {
        // Every answer before the end goes out first, then the connection
        // closes.
        m_socket->disconnectFromHost();
    } else if (!replies.empty()) {
        // Now, not on the event loop's next turn: the client may be waiting
        // for this answer before it sends anything more.
        m_socket->flush();
    }
}

#include "ClientConnection.h"

#include "StreamSocket.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

namespace {

using Clock = std::chrono::steady_clock;

// The longest a timer holds (Qt's take an int of milliseconds): a session
// that waits longer is woken then, finds its time not yet come, and sleeps
// again.
constexpr std::chrono::milliseconds kLongestTimer{std::numeric_limits<int>::max()};

} // namespace

ClientConnection::ClientConnection(StreamSocket* socket, const SessionFactory& makeSession,
                                   QObject* parent)
    : QObject(parent), m_socket(socket),
      // An answer that waited on the line comes from the pacing; what
      // followed it is read then.
      m_session(makeSession([this] {
          QMetaObject::invokeMethod(this, &ClientConnection::onReadyRead, Qt::QueuedConnection);
      }))
{
    m_socket->setParent(this);
    m_stalledReader.setSingleShot(true);
    connect(&m_stalledReader, &QTimer::timeout, this, &ClientConnection::dropIfStalled);
    m_sessionTimer.setSingleShot(true);
    connect(&m_sessionTimer, &QTimer::timeout, this, &ClientConnection::onReadyRead);
    m_socket->setReader([this] { onReadyRead(); });
    connect(m_socket, &StreamSocket::bytesWritten, this, &ClientConnection::onRepliesTaken);
    connect(m_socket, &StreamSocket::disconnected, this, &ClientConnection::finish);
}

bool ClientConnection::isWaiting() const
{
    return !m_session->wantsInput() || m_socket->bytesToWrite() > 0 || hasReceived();
}

void ClientConnection::drop()
{
    m_socket->abort();
}

void ClientConnection::onReadyRead()
{
    // Sending a pass's replies can tell of replies taken at once; the pass
    // under way reads on by itself.
    if (m_reading || m_finished) {
        return;
    }
    const QScopedValueRollback reading(m_reading, true);
    const auto pileUp = [this](std::size_t more) {
        return m_socket->bytesToWrite() + static_cast<qint64>(more) > kPendingReplyBytes;
    };
    // A request at a time, so that what is queued for the client is
    // checked after every reply; while a command waits for the line, or the
    // replies pile up, what the client sends stays with the system (or, for
    // a session that reads on while it waits, in the bounded buffer), which
    // slows the sender. The replies of one pass go out together.
    if (readsNow(pileUp(0))) {
        receive();
    }
    bool closing = false;
    bool took = true;
    do {
        m_replies.clear();
        do {
            if (pileUp(m_replies.size())) {
                break; // read on once they have gone
            }
            const bool offered = m_session->wantsInput();
            const ClientSession::Fed fed =
                m_session->feed(offered ? received() : std::string_view(), m_replies);
            m_consumed += fed.taken;
            closing = fed.closing;
            took = fed.taken > 0 || !offered;
        } while (!closing && took && m_session->wantsInput() && hasReceived());
        send(m_replies, closing);
    } while (!closing && took && !m_finished && m_session->wantsInput() && hasReceived() &&
             !pileUp(0));
    if (!closing && !m_finished) {
        m_socket->setReading(readsNow(pileUp(0)));
        wakeSessionWhenDue();
    }
}

bool ClientConnection::readsNow(bool pilingUp) const
{
    if (!hasRoom()) {
        return false;
    }
    return (m_session->wantsInput() && !pilingUp) || m_session->readsWhileWaiting();
}

void ClientConnection::wakeSessionWhenDue()
{
    const auto due = m_session->wakeAt();
    if (!due) {
        if (m_sessionTimer.isActive()) {
            m_sessionTimer.stop();
        }
        return;
    }
    const auto now = Clock::now();
    const auto wait = *due > now ? std::chrono::ceil<std::chrono::milliseconds>(*due - now)
                                 : std::chrono::milliseconds(0);
    m_sessionTimer.start(std::min(wait, kLongestTimer));
}

void ClientConnection::receive()
{
    // What the session has been fed makes room at the front.
    std::copy(m_received.begin() + static_cast<std::ptrdiff_t>(m_consumed),
              m_received.begin() + static_cast<std::ptrdiff_t>(m_receivedEnd), m_received.begin());
    m_receivedEnd -= m_consumed;
    m_consumed = 0;
    const std::size_t room = m_received.size() - m_receivedEnd;
    if (room == 0) {
        return;
    }
    const qint64 got = m_socket->read(m_received.data() + m_receivedEnd, static_cast<qint64>(room));
    if (got > 0) {
        m_receivedEnd += static_cast<std::size_t>(got);
        m_lastActive = Clock::now();
    }
}

std::string_view ClientConnection::received() const
{
    return {m_received.data() + m_consumed, m_receivedEnd - m_consumed};
}

void ClientConnection::onRepliesTaken()
{
    m_lastTaken = m_lastActive = Clock::now();
    if (m_socket->bytesToWrite() <= kPendingReplyBytes) {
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
        m_socket->write(replies);
        if (m_socket->bytesToWrite() > 0 && !m_stalledReader.isActive()) {
            m_stalledReader.start(kStalledReaderAfter);
        }
    }
    if (closing) {
        // Every answer before the end goes out first, then the connection
        // closes.
        m_socket->disconnectFromHost();
    }
}

void ClientConnection::finish()
{
    if (std::exchange(m_finished, true)) {
        return;
    }
    m_stalledReader.stop();
    m_sessionTimer.stop();
    emit finished();
}

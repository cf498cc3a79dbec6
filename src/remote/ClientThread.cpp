#include "ClientThread.h"

#include "ServingLock.h"
#include "SocketCalls.h"

#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

ClientThread::ClientThread(qintptr descriptor, const SessionFactory& makeSession,
                           std::shared_ptr<ServingLock> serving, QObject* parent)
    : ServedClient(parent), m_descriptor(descriptor), m_serving(std::move(serving)),
      m_lastActive(Clock::now().time_since_epoch().count())
{
    SocketCalls::prepareWaiting(m_descriptor, kStalledReaderAfter);
    // An answer that waited on the line is told on the loop's thread,
    // holding the lock: the thread waiting for it looks again.
    m_session = makeSession([serving = m_serving] { serving->changed.notify_all(); });
    m_thread = std::thread([this] { serve(); });
}

ClientThread::~ClientThread()
{
    drop();
    m_thread.join();
    // Closed only once the thread is gone, so that its calls never reach
    // a descriptor the system has handed to someone else.
    SocketCalls::close(m_descriptor);
}

Clock::time_point ClientThread::lastActive() const
{
    return Clock::time_point(Clock::duration(m_lastActive.load()));
}

void ClientThread::touch()
{
    m_lastActive = Clock::now().time_since_epoch().count();
}

void ClientThread::drop()
{
    {
        // Set holding the lock, so that a thread about to wait sees it.
        const std::lock_guard held(m_serving->mutex);
        m_stopping = true;
    }
    m_serving->changed.notify_all();
    SocketCalls::wake(m_descriptor);
}

void ClientThread::serve()
{
    std::vector<char> received(kReadBufferBytes);
    while (!stopping()) {
        m_busy = false;
        const qint64 got = SocketCalls::receiveWaiting(m_descriptor, received.data(),
                                                       static_cast<qint64>(received.size()));
        if (got < 0) {
            break;
        }
        if (got == 0) {
            continue; // nothing came: a look whether to stop
        }
        m_busy = true;
        touch();
        if (!answer({received.data(), static_cast<std::size_t>(got)})) {
            break;
        }
    }
    SocketCalls::wake(m_descriptor); // the client sees the end at once
    m_busy = false;
    m_finished = true;
    // Told on the server's thread, which connects to it once the client is
    // made, whenever the client ends.
    QMetaObject::invokeMethod(this, &ServedClient::finished, Qt::QueuedConnection);
}

bool ClientThread::sendAll(std::string_view replies)
{
    while (!replies.empty()) {
        // 0: the client took nothing for kStalledReaderAfter.
        const qint64 sent =
            SocketCalls::send(m_descriptor, replies.data(), static_cast<qint64>(replies.size()));
        if (sent <= 0) {
            return false;
        }
        replies.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool ClientThread::answer(std::string_view received)
{
    for (;;) {
        ClientSession::Output output;
        bool waits = false;
        {
            const std::lock_guard held(m_serving->mutex);
            output = m_session->feed(received);
            waits = !m_session->wantsInput();
        }
        received = {};
        // Sent without the lock: a client slow to take its answers holds
        // up nobody else.
        if (!output.replies.empty()) {
            if (!sendAll(output.replies)) {
                return false; // failed, or took nothing for too long
            }
            touch();
        }
        if (output.close) {
            return false;
        }
        if (!waits) {
            return true;
        }
        std::unique_lock held(m_serving->mutex);
        m_serving->changed.wait(
            held, [this] { return m_session->wantsInput() || stopping() || m_serving->closing; });
        if (!m_session->wantsInput()) {
            return false;
        }
    }
}

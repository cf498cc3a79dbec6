/*
 * Runs one stream on the event loop with two notifiers: one calls the reader, which is to call
 * read(), the other sends what write() had to keep in m_unsent. Failures, abort() and a finished
 * disconnectFromHost() meet in end(), which closes the descriptor and emits disconnected() once;
 * from then on a descriptor of -1 makes reads give -1 and writes do nothing.
 */
#include "StreamSocket.h"

#include "SocketCalls.h"

StreamSocket::StreamSocket(qintptr descriptor, QObject* parent)
    : QObject(parent), m_descriptor(descriptor),
      m_readable(descriptor, QSocketNotifier::Read, [this] { tellReader(); }),
      m_writable(descriptor, QSocketNotifier::Write, [this] { sendKept(); })
{
    SocketCalls::prepare(descriptor);
    SocketCalls::keepAlive(descriptor);
    // An idle stream can nearly always take bytes, so this notifier would fire over and over with
    // nothing to send.
    m_writable.setEnabled(false);
}

void StreamSocket::tellReader()
{
    if (m_reader) {
        m_reader();
    }
}

StreamSocket::~StreamSocket()
{
    // Not end(): destruction emits no disconnected().
    closeDescriptor();
}

qint64 StreamSocket::read(char* data, qint64 size)
{
    if (m_descriptor < 0) {
        return -1;
    }
    const qint64 got = SocketCalls::receive(m_descriptor, data, size);
    if (got < 0) {
        end();
    }
    return got;
}

void StreamSocket::setReading(bool on)
{
    if (m_descriptor >= 0 && m_readable.isEnabled() != on) {
        m_readable.setEnabled(on);
    }
}

void StreamSocket::write(std::string_view bytes)
{
    if (m_descriptor < 0 || bytes.empty()) {
        return;
    }
    // Bytes go straight out just when none are kept, or they would overtake earlier ones. If 60 of
    // 100 are taken, the other 40 are kept.
    if (m_unsent.empty()) {
        const qint64 sent =
            SocketCalls::send(m_descriptor, bytes.data(), static_cast<qint64>(bytes.size()));
        if (sent < 0) {
            end();
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    if (!bytes.empty()) {
        m_unsent.append(bytes);
        m_writable.setEnabled(true);
    }
}

void StreamSocket::sendKept()
{
    const qint64 sent =
        SocketCalls::send(m_descriptor, m_unsent.data(), static_cast<qint64>(m_unsent.size()));
    if (sent < 0) {
        end();
        return;
    }
    m_unsent.erase(0, static_cast<std::size_t>(sent));
    if (m_unsent.empty()) {
        m_writable.setEnabled(false);
        // disconnectFromHost() was waiting for this last byte.
        if (m_closing) {
            end();
            return;
        }
    }
    if (sent > 0) {
        emit bytesWritten();
    }
}

void StreamSocket::disconnectFromHost()
{
    m_closing = true;
    if (m_unsent.empty()) {
        end();
    }
}

void StreamSocket::abort()
{
    end();
}

void StreamSocket::end()
{
    if (m_descriptor < 0) {
        return;
    }
    closeDescriptor();
    // Cleared before the signal, so that a slot finds the stream closed and nothing left to write.
    m_unsent.clear();
    emit disconnected();
}

void StreamSocket::closeDescriptor()
{
    if (m_descriptor < 0) {
        return;
    }
    // The notifiers go off first: once closed, the descriptor's number may be given to another
    // connection.
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    SocketCalls::close(m_descriptor);
    m_descriptor = -1;
}

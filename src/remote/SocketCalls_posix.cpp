/*
 * Wraps the POSIX socket calls and folds their results into one convention: a count of bytes, 0
 * for nothing possible now, -1 for a stream that is over. prepare() has to come first, since
 * without it receive() and send() could block the event loop.
 */
#include "SocketCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SocketCalls {

void prepare(qintptr descriptor)
{
    const int fd = static_cast<int>(descriptor);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

qint64 receive(qintptr descriptor, char* data, qint64 size)
{
    for (;;) {
        const ssize_t got =
            ::recv(static_cast<int>(descriptor), data, static_cast<size_t>(size), 0);
        if (got > 0) {
            return got;
        }
        // A signal interrupted the call before any data moved, so it is repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // recv() returns 0 when the peer has closed, which becomes -1 here so that 0 can mean
        // nothing is waiting. A zero-length read also returns 0, so size must be above 0.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

qint64 send(qintptr descriptor, const char* data, qint64 size)
{
    for (;;) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE, and so return -1, instead of
        // raising SIGPIPE, which ends the process by default.
        const ssize_t sent =
            ::send(static_cast<int>(descriptor), data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent >= 0) {
            return sent;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

void close(qintptr descriptor)
{
    ::close(static_cast<int>(descriptor));
}

} // namespace SocketCalls

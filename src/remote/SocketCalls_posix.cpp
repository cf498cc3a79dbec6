#include "SocketCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Blocking or not, with Nagle's algorithm off either way.
void setWaiting(int fd, bool waiting)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, waiting ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

namespace SocketCalls {

void prepare(qintptr descriptor)
{
    setWaiting(static_cast<int>(descriptor), false);
}

qint64 receive(qintptr descriptor, char* data, qint64 size)
{
    for (;;) {
        const ssize_t got =
            ::recv(static_cast<int>(descriptor), data, static_cast<size_t>(size), 0);
        if (got > 0) {
            return got;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

qint64 send(qintptr descriptor, const char* data, qint64 size)
{
    for (;;) {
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

void prepareWaiting(qintptr descriptor, std::chrono::seconds stalledAfter)
{
    const int fd = static_cast<int>(descriptor);
    setWaiting(fd, true);
    // A send that can take nothing for this long returns EAGAIN.
    const timeval stalled{static_cast<time_t>(stalledAfter.count()), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &stalled, sizeof stalled);
}

qint64 receiveWaiting(qintptr descriptor, char* data, qint64 size)
{
    // Waits in the read itself, as a plain server does: one system call a
    // request. wake()'s shutdown ends the wait.
    return receive(descriptor, data, size);
}

void wake(qintptr descriptor)
{
    ::shutdown(static_cast<int>(descriptor), SHUT_RDWR);
}

} // namespace SocketCalls

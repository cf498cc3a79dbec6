#include "SocketCalls.h"

#include "AddressInfo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

namespace SocketCalls {

std::variant<qintptr, std::string> listen(const std::string& numericHost, quint16 port)
{
    const AddressInfo found = bindingAddress(numericHost, port);
    if (!found) {
        return std::string("no such address");
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    // A restarted server gets its port back while the last run's
    // connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return reason;
    }
    return qintptr{fd};
}

qintptr accept(qintptr listening)
{
    for (;;) {
        const int fd = ::accept4(static_cast<int>(listening), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            return fd;
        }
        // A connection that ended before it was taken is none.
        if (errno == EINTR || errno == ECONNABORTED) {
            continue;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : kAcceptFailed;
    }
}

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

} // namespace SocketCalls

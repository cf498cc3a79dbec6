#include "SocketCalls.h"

#include "AddressInfo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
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

void keepAlive(qintptr descriptor)
{
    const int fd = static_cast<int>(descriptor);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds,
                 sizeof kKeepAliveIdleSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds,
                 sizeof kKeepAliveIntervalSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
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

namespace {

// The interface that has this IPv4 address; 0 when none has.
int interfaceWith(in_addr address)
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return 0;
    }
    int index = 0;
    for (const ifaddrs* each = interfaces; each && index == 0; each = each->ifa_next) {
        if (each->ifa_addr && each->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<const sockaddr_in*>(each->ifa_addr)->sin_addr.s_addr ==
                address.s_addr) {
            index = static_cast<int>(::if_nametoindex(each->ifa_name));
        }
    }
    ::freeifaddrs(interfaces);
    return index;
}

} // namespace

int interfaceIndex(const std::string& numericHost)
{
    in_addr address{};
    if (::inet_pton(AF_INET, numericHost.c_str(), &address) != 1 ||
        address.s_addr == htonl(INADDR_ANY)) {
        return 0;
    }
    return interfaceWith(address);
}

std::variant<DatagramEndpoint, std::string> bindDatagram(const std::string& numericHost,
                                                         quint16 port)
{
    const AddressInfo found = bindingAddress(numericHost, port);
    if (!found) {
        return std::string("no such address");
    }
    sockaddr_storage address{};
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    DatagramEndpoint endpoint;
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
    if (found->ai_family == AF_INET && ipv4.sin_addr.s_addr != htonl(INADDR_ANY)) {
        endpoint.interfaceIndex = interfaceWith(ipv4.sin_addr);
        if (endpoint.interfaceIndex == 0) {
            return std::string(std::strerror(EADDRNOTAVAIL));
        }
        ipv4.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    const int fd = ::socket(found->ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    const int on = 1;
    if (endpoint.interfaceIndex != 0) {
        ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), found->ai_addrlen) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return reason;
    }
    endpoint.descriptor = fd;
    return endpoint;
}

qint64 receiveDatagram(const DatagramEndpoint& endpoint, char* data, qint64 size, PeerAddress& from)
{
    iovec buffer{data, static_cast<size_t>(size)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = from.bytes.data();
    message.msg_namelen = static_cast<socklen_t>(from.bytes.size());
    message.msg_iov = &buffer;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        got = ::recvmsg(static_cast<int>(endpoint.descriptor), &message, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return -1;
    }
    from.length = static_cast<int>(message.msg_namelen);
    if (got == 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        return 0;
    }
    if (endpoint.interfaceIndex != 0) {
        int arrivedBy = 0;
        for (cmsghdr* each = CMSG_FIRSTHDR(&message); each; each = CMSG_NXTHDR(&message, each)) {
            if (each->cmsg_level == IPPROTO_IP && each->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(each), sizeof info);
                arrivedBy = info.ipi_ifindex;
            }
        }
        if (arrivedBy != endpoint.interfaceIndex) {
            return 0;
        }
    }
    return got;
}

void sendDatagram(const DatagramEndpoint& endpoint, const char* data, qint64 size,
                  const PeerAddress& to)
{
    ::sendto(static_cast<int>(endpoint.descriptor), data, static_cast<size_t>(size),
             MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(to.bytes.data()),
             static_cast<socklen_t>(to.length));
}

} // namespace SocketCalls

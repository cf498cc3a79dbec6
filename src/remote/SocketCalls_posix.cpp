/*
 * Wraps the POSIX socket calls so that a caller gets plain results in place of errno. The stream
 * functions each work alone on a descriptor. bindDatagram() takes the longest path: it resolves
 * the address, has interfaceWith() look up the broadcast address through ioctls, and opens one
 * socket or two with boundDatagram(). No state is kept between calls, so whoever is handed a
 * descriptor owns it and ends it with close().
 */
#include "SocketCalls.h"

#include "AddressInfo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace SocketCalls {

std::variant<qintptr, std::string> listen(const std::string& numericHost, quint16 port)
{
    const AddressInfo found = bindingAddress(numericHost, port);
    if (!found) {
        return std::string("no such address");
    }
    // Non-blocking from the start, so that accept() returns at once when no connection waits.
    // Close-on-exec keeps a program started by this one from holding the port.
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    // A restarted server gets its port back while the last run's
    // connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        // The reason is read before close(), which may set errno anew.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return reason;
    }
    return qintptr{fd};
}

qintptr accept(qintptr listening)
{
    for (;;) {
        // The new descriptor does not take on the listening one's non-blocking mode: it blocks
        // until prepare() has been called on it.
        const int fd = ::accept4(static_cast<int>(listening), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            return fd;
        }
        // A connection that ended before it was taken is none.
        if (errno == EINTR || errno == ECONNABORTED) {
            continue;
        }
        // An empty queue is no error and is told apart from a real one, such as EMFILE.
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : kAcceptFailed;
    }
}

void prepare(qintptr descriptor)
{
    // F_SETFL replaces the status flags, so the present ones are read first and O_NONBLOCK is
    // added to them.
    const int fd = static_cast<int>(descriptor);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void keepAlive(qintptr descriptor)
{
    const int fd = static_cast<int>(descriptor);
    // A silent peer is given up after about 60 + 6 * 10 = 120 seconds.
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
        // recv() gives 0 once the peer has closed its side. That becomes -1 below, because 0 is
        // this function's word for nothing waiting yet. Asking for 0 bytes would look the same, so
        // size must be at least 1.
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
        // Without MSG_NOSIGNAL, writing to a stream the peer has closed raises SIGPIPE, which by
        // default ends the process. With it the call fails with EPIPE and gives -1.
        const ssize_t sent =
            ::send(static_cast<int>(descriptor), data, static_cast<size_t>(size), MSG_NOSIGNAL);
        // This may be fewer than size when the send buffer fills; the rest is the caller's to
        // keep.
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

// An IPv4 interface of the machine's, as its ioctls tell it (netlink, what
// getifaddrs() asks, is refused where systemd restricts the address
// families to AF_UNIX, AF_INET and AF_INET6).
struct Ipv4Interface
{
    // 0 stands for no interface, as the system numbers them from 1.
    int index = 0;
    // Its broadcast address, where it has one (not on the loopback).
    std::optional<in_addr> broadcast;
};

// Every IPv4 address's interface request (name and address), as
// SIOCGIFCONF lists them on a socket of that family.
std::vector<ifreq> ipv4Requests(int fd)
{
    std::vector<ifreq> requests(16);
    // Grown until the list fits with room to spare, which says it is whole.
    for (; requests.size() <= 65536; requests.resize(requests.size() * 4)) {
        ifconf list{};
        list.ifc_len = static_cast<int>(requests.size() * sizeof(ifreq));
        list.ifc_req = requests.data();
        if (::ioctl(fd, SIOCGIFCONF, &list) != 0) {
            return {};
        }
        // ifc_len comes back as the bytes filled in, with no error when entries were left out. Of
        // 16 slots, 16 filled may be a list cut short, so it is asked for again with 64; 15 filled
        // are the whole list.
        const auto listed = static_cast<std::size_t>(list.ifc_len) / sizeof(ifreq);
        if (listed < requests.size()) {
            requests.resize(listed);
            return requests;
        }
    }
    // Even 65536 slots were filled. As after a failed ioctl, the list is empty rather than
    // partial.
    return {};
}

// Compares the address with each one listed, then asks the same socket for the index and the
// broadcast address. An interface whose index cannot be had counts as not found; one without a
// broadcast address is still returned.
std::optional<Ipv4Interface> interfaceWith(in_addr address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<Ipv4Interface> found;
    for (ifreq& request : ipv4Requests(fd)) {
        const auto& listed = reinterpret_cast<const sockaddr_in&>(request.ifr_addr);
        // Once one is found the rest are passed over, so that the loop ends in the single close()
        // below.
        if (found || listed.sin_addr.s_addr != address.s_addr) {
            continue;
        }
        Ipv4Interface interface;
        // The alias's label ("eth0:1") names its address; its device, the
        // name before the colon, has the index.
        ifreq device = request;
        if (char* colon = std::strchr(device.ifr_name, ':')) {
            *colon = '\0';
        }
        if (::ioctl(fd, SIOCGIFINDEX, &device) == 0) {
            interface.index = device.ifr_ifindex;
        }
        // The address, flags and broadcast address share one union in ifreq, so each ioctl
        // overwrites the answer before it, and listed holds no address from here on. The request
        // keeps its full label, since the broadcast address asked for is the alias's own.
        if (::ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_BROADCAST) &&
            ::ioctl(fd, SIOCGIFBRDADDR, &request) == 0) {
            interface.broadcast =
                reinterpret_cast<const sockaddr_in&>(request.ifr_broadaddr).sin_addr;
        }
        if (interface.index > 0) {
            found = interface;
        }
    }
    ::close(fd);
    return found;
}

// A non-blocking UDP socket bound to an address, or the system's reason.
std::variant<int, std::string> boundDatagram(const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(address->sa_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    // No address reuse is asked for, so a port another socket has on this address is told as an
    // error.
    if (::bind(fd, address, length) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return reason;
    }
    return fd;
}

bool isLoopback(in_addr address)
{
    // The address is in network order. For the usual loopback address ntohl() gives 0x7F000001,
    // and the shift leaves 0x7F, which is 127.
    return (ntohl(address.s_addr) >> 24) == IN_LOOPBACKNET;
}

} // namespace

int interfaceIndex(const std::string& numericHost)
{
    in_addr address{};
    // inet_pton() refuses IPv6 addresses and names for AF_INET. The address that means every
    // interface has no single index, so it ends here too.
    if (::inet_pton(AF_INET, numericHost.c_str(), &address) != 1 ||
        address.s_addr == htonl(INADDR_ANY)) {
        return 0;
    }
    const auto interface = interfaceWith(address);
    return interface ? interface->index : 0;
}

std::variant<DatagramEndpoint, std::string> bindDatagram(const std::string& numericHost,
                                                         quint16 port)
{
    const AddressInfo found = bindingAddress(numericHost, port);
    if (!found) {
        return std::string("no such address");
    }
    // While this stays empty, one socket is enough.
    std::optional<sockaddr_in> broadcast;
    if (found->ai_family == AF_INET) {
        const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        if (address.s_addr != htonl(INADDR_ANY) && !isLoopback(address)) {
            const auto interface = interfaceWith(address);
            if (!interface) {
                return std::string(std::strerror(EADDRNOTAVAIL));
            }
            if (interface->broadcast) {
                // Copied for its family and port; just the address is replaced, so both sockets
                // are bound to the port asked for.
                broadcast = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
                broadcast->sin_addr = *interface->broadcast;
            }
        }
    }
    auto own = boundDatagram(found->ai_addr, found->ai_addrlen);
    if (const auto* reason = std::get_if<std::string>(&own)) {
        return *reason;
    }
    DatagramEndpoint endpoint{std::get<int>(own), -1};
    if (broadcast) {
        auto broadcasts =
            boundDatagram(reinterpret_cast<const sockaddr*>(&*broadcast), sizeof *broadcast);
        if (const auto* reason = std::get_if<std::string>(&broadcasts)) {
            // The first socket is given back as well: the caller gets what the address needs in
            // full, or a reason and nothing to close. broadcasts is still -1 here and is passed
            // over.
            close(endpoint);
            return *reason;
        }
        endpoint.broadcasts = std::get<int>(broadcasts);
    }
    return endpoint;
}

qint64 receiveDatagram(qintptr descriptor, char* data, qint64 size, PeerAddress& from)
{
    // recvmsg() is used for its msg_flags, which tell of a datagram cut to the buffer's size.
    iovec buffer{data, static_cast<size_t>(size)};
    msghdr message{};
    message.msg_name = from.bytes.data();
    message.msg_namelen = static_cast<socklen_t>(from.bytes.size());
    message.msg_iov = &buffer;
    message.msg_iovlen = 1;
    ssize_t got;
    do {
        got = ::recvmsg(static_cast<int>(descriptor), &message, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return -1;
    }
    // msg_namelen went in as the room for the address and comes back as its length, which
    // sendDatagram() needs with the bytes.
    from.length = static_cast<int>(message.msg_namelen);
    // A datagram that was cut is already off the queue, so the next call reads the one after it.
    // An empty one gives 0 by itself.
    return (message.msg_flags & MSG_TRUNC) ? 0 : got;
}

void sendDatagram(const DatagramEndpoint& endpoint, const char* data, qint64 size,
                  const PeerAddress& to)
{
    ::sendto(static_cast<int>(endpoint.descriptor), data, static_cast<size_t>(size),
             MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(to.bytes.data()),
             static_cast<socklen_t>(to.length));
}

void close(DatagramEndpoint& endpoint)
{
    // Setting each to -1 makes a second call do nothing.
    for (qintptr* descriptor : {&endpoint.descriptor, &endpoint.broadcasts}) {
        if (*descriptor >= 0) {
            ::close(static_cast<int>(*descriptor));
            *descriptor = -1;
        }
    }
}

} // namespace SocketCalls

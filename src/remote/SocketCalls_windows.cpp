/*
 * Gives the socket functions over Winsock, which a static object starts with the program and ends
 * with it. Listening streams and datagram sockets both come from boundSocket(), as a non-blocking
 * descriptor or the system's words for the failure. The other calls turn WSAGetLastError() into
 * the results the header promises. A datagram endpoint holds a single socket here.
 */
#include "SocketCalls.h"

#include "AddressInfo.h"

#include <winsock2.h>

#include <mstcpip.h>

namespace {

// Windows' sockets are there once started, for the program's whole run.
struct WinsockStarted
{
    WinsockStarted()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockStarted() { ::WSACleanup(); }
};
// Built during static initialisation, whose order between source files is not fixed: another
// file's static object must not count on sockets in its constructor.
const WinsockStarted started;

// Reads the thread's last socket error, so it has to be called before another Winsock call can
// replace it.
std::string lastError()
{
    // Zeroed, so that an error the system has no text for gives an empty reason.
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(::WSAGetLastError()), 0, text, sizeof text, nullptr);
    std::string reason(text);
    // The system's messages end in a line break, which is taken off so that the reason can stand
    // within a line.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
        reason.pop_back();
    }
    return reason;
}

// A non-blocking socket of the type (a stream listening, or datagrams)
// bound to a numeric address and port, or the system's reason.
std::variant<qintptr, std::string> boundSocket(const std::string& numericHost, quint16 port,
                                               int type)
{
    const AddressInfo found = bindingAddress(numericHost, port);
    if (!found) {
        return std::string("no such address");
    }
    const SOCKET socket =
        ::socket(found->ai_family, type, type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP);
    if (socket == INVALID_SOCKET) {
        return lastError();
    }
    // Without it, another program could bind the same port beside ours.
    const BOOL on = TRUE;
    ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                 sizeof on);
    u_long nonBlocking = 1;
    // The steps run in this order until one fails, with listen() left out for datagrams. Each
    // failure leaves the same way, its reason read before closesocket() can change it.
    if (::bind(socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0 ||
        (type == SOCK_STREAM && ::listen(socket, SOMAXCONN) != 0) ||
        ::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
        const std::string reason = lastError();
        ::closesocket(socket);
        return reason;
    }
    return static_cast<qintptr>(socket);
}

} // namespace

namespace SocketCalls {

std::variant<qintptr, std::string> listen(const std::string& numericHost, quint16 port)
{
    return boundSocket(numericHost, port, SOCK_STREAM);
}

qintptr accept(qintptr listening)
{
    for (;;) {
        const SOCKET socket = ::accept(static_cast<SOCKET>(listening), nullptr, nullptr);
        if (socket != INVALID_SOCKET) {
            return static_cast<qintptr>(socket);
        }
        const int error = ::WSAGetLastError();
        // Repeated rather than reported, as other connections may still be waiting behind it.
        if (error == WSAECONNRESET) {
            continue; // ended before it was taken
        }
        return error == WSAEWOULDBLOCK ? -1 : kAcceptFailed;
    }
}

void prepare(qintptr descriptor)
{
    const auto socket = static_cast<SOCKET>(descriptor);
    u_long nonBlocking = 1;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

void keepAlive(qintptr descriptor)
{
    // The number of probes is the system's: ten.
    tcp_keepalive settings{};
    settings.onoff = 1;
    // Both times are in milliseconds: 60 seconds become 60000 and 10 become 10000. With ten probes
    // a vanished peer is given up after about 60 + 10 * 10 = 160 seconds.
    settings.keepalivetime = kKeepAliveIdleSeconds * 1000;
    settings.keepaliveinterval = kKeepAliveIntervalSeconds * 1000;
    DWORD returned = 0;
    ::WSAIoctl(static_cast<SOCKET>(descriptor), SIO_KEEPALIVE_VALS, &settings, sizeof settings,
               nullptr, 0, &returned, nullptr, nullptr);
}

qint64 receive(qintptr descriptor, char* data, qint64 size)
{
    // Winsock counts in int, so size has to fit in one.
    const int got = ::recv(static_cast<SOCKET>(descriptor), data, static_cast<int>(size), 0);
    if (got > 0) {
        return got;
    }
    // A got of 0 is the peer's close and becomes -1; WSAEWOULDBLOCK, with nothing waiting yet,
    // becomes 0.
    return got == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

qint64 send(qintptr descriptor, const char* data, qint64 size)
{
    const int sent = ::send(static_cast<SOCKET>(descriptor), data, static_cast<int>(size), 0);
    // This may be fewer than size; the caller keeps what was not taken.
    if (sent >= 0) {
        return sent;
    }
    return ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

void close(qintptr descriptor)
{
    ::closesocket(static_cast<SOCKET>(descriptor));
}

int interfaceIndex(const std::string&)
{
    // 0 says that no interface was found, whatever the host.
    return 0;
}

// Windows gives a socket bound to one address the broadcasts that reach its
// interface: bound to the address, it keeps to that interface by itself.
std::variant<DatagramEndpoint, std::string> bindDatagram(const std::string& numericHost,
                                                         quint16 port)
{
    auto bound = boundSocket(numericHost, port, SOCK_DGRAM);
    if (const auto* reason = std::get_if<std::string>(&bound)) {
        return *reason;
    }
    return DatagramEndpoint{std::get<qintptr>(bound), -1};
}

qint64 receiveDatagram(qintptr descriptor, char* data, qint64 size, PeerAddress& from)
{
    // Goes in as the room for the sender's address and comes back as its length, which
    // sendDatagram() hands on.
    int length = static_cast<int>(from.bytes.size());
    const int got = ::recvfrom(static_cast<SOCKET>(descriptor), data, static_cast<int>(size), 0,
                               reinterpret_cast<sockaddr*>(from.bytes.data()), &length);
    from.length = length;
    if (got > 0) {
        return got;
    }
    // An empty datagram is dropped. Unlike on a stream, 0 does not mean that the peer has closed.
    if (got == 0) {
        return 0;
    }
    // A reset is a peer's port that was unreachable for an answer before.
    const int error = ::WSAGetLastError();
    // Either error concerns one datagram and leaves the socket usable. WSAEMSGSIZE means one
    // longer than size, now off the queue. Giving 0 has the caller read on, where -1 would say
    // that none waits.
    return error == WSAEMSGSIZE || error == WSAECONNRESET ? 0 : -1;
}

void sendDatagram(const DatagramEndpoint& endpoint, const char* data, qint64 size,
                  const PeerAddress& to)
{
    ::sendto(static_cast<SOCKET>(endpoint.descriptor), data, static_cast<int>(size), 0,
             reinterpret_cast<const sockaddr*>(to.bytes.data()), to.length);
}

void close(DatagramEndpoint& endpoint)
{
    // broadcasts needs no closing, as bindDatagram() leaves it at -1 here. Setting the descriptor
    // to -1 makes a second call harmless.
    if (endpoint.descriptor >= 0) {
        ::closesocket(static_cast<SOCKET>(endpoint.descriptor));
        endpoint.descriptor = -1;
    }
}

} // namespace SocketCalls

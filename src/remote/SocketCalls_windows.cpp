/*
 * Wraps the Winsock calls in the same convention of a count, 0 or -1, reading errors from
 * WSAGetLastError() instead of errno. prepare() has to come first, because the 0 for "not now"
 * comes from the would-block error of a non-blocking socket.
 */
#include "SocketCalls.h"

#include <winsock2.h>

namespace SocketCalls {

void prepare(qintptr descriptor)
{
    const auto socket = static_cast<SOCKET>(descriptor);
    u_long nonBlocking = 1;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

qint64 receive(qintptr descriptor, char* data, qint64 size)
{
    // Winsock takes the length as an int, so size must fit in one.
    const int got = ::recv(static_cast<SOCKET>(descriptor), data, static_cast<int>(size), 0);
    if (got > 0) {
        return got;
    }
    // A result of 0 means the peer has closed. Testing for SOCKET_ERROR first sends it to -1
    // without reading an error code that this call did not set.
    return got == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

qint64 send(qintptr descriptor, const char* data, qint64 size)
{
    const int sent = ::send(static_cast<SOCKET>(descriptor), data, static_cast<int>(size), 0);
    if (sent >= 0) {
        return sent;
    }
    return ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

void close(qintptr descriptor)
{
    ::closesocket(static_cast<SOCKET>(descriptor));
}

} // namespace SocketCalls

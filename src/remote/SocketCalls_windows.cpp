#include "SocketCalls.h"

#include <winsock2.h>

namespace {

// Blocking or not, with Nagle's algorithm off either way.
void setWaiting(SOCKET socket, bool waiting)
{
    u_long nonBlocking = waiting ? 0 : 1;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

} // namespace

namespace SocketCalls {

void prepare(qintptr descriptor)
{
    setWaiting(static_cast<SOCKET>(descriptor), false);
}

qint64 receive(qintptr descriptor, char* data, qint64 size)
{
    const int got = ::recv(static_cast<SOCKET>(descriptor), data, static_cast<int>(size), 0);
    if (got > 0) {
        return got;
    }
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

void prepareWaiting(qintptr descriptor, std::chrono::seconds stalledAfter)
{
    const auto socket = static_cast<SOCKET>(descriptor);
    // An accepted socket inherits the event selection of Qt's listening
    // one, and may not be made blocking while it has it.
    ::WSAEventSelect(socket, nullptr, 0);
    setWaiting(socket, true);
    // A send that can take nothing for this long fails; the stream is then
    // dropped, as Windows leaves it in no known state.
    const DWORD stalled = static_cast<DWORD>(stalledAfter.count() * 1000);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&stalled),
                 sizeof stalled);
}

qint64 receiveWaiting(qintptr descriptor, char* data, qint64 size)
{
    const auto socket = static_cast<SOCKET>(descriptor);
    // Windows promises no return from a waiting recv when another thread
    // shuts the stream down, and a receive time-out would leave the stream
    // unusable: the wait is a select of a second at a time instead.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval tick{1, 0};
    const int ready = ::select(0, &readable, nullptr, nullptr, &tick);
    if (ready == 0) {
        return 0;
    }
    if (ready == SOCKET_ERROR) {
        return -1;
    }
    return receive(descriptor, data, size);
}

void wake(qintptr descriptor)
{
    ::shutdown(static_cast<SOCKET>(descriptor), SD_BOTH);
}

} // namespace SocketCalls

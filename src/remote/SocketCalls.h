#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <variant>

// The few system calls a TCP server needs, the same on both platforms
// (SocketCalls_posix.cpp, SocketCalls_windows.cpp).
namespace SocketCalls {

// A host, a numeric IPv4 or IPv6 address or a name the system's resolver
// knows, as the numeric address a server binds (IPv4 first where a name has
// both); nothing when it is none.
std::optional<std::string> numericHost(const std::string& host);
// A non-blocking socket listening on a numeric address: its descriptor, or
// the system's reason.
std::variant<qintptr, std::string> listen(const std::string& numericHost, quint16 port);
// The port a listening socket has (the system's choice for port 0).
quint16 localPort(qintptr listening);
// A connection waiting on a listening socket, -1 when none waits, or
// kAcceptFailed when the system could not take it (out of descriptors).
constexpr qintptr kAcceptFailed = -2;
qintptr accept(qintptr listening);

// Makes the stream non-blocking, with Nagle's algorithm off: an answer
// goes out as it is written, not once the one before is acknowledged.
void prepare(qintptr descriptor);
// Up to size bytes: how many, 0 when none are waiting, -1 once the peer
// has closed the stream or it failed.
qint64 receive(qintptr descriptor, char* data, qint64 size);
// As many bytes as the system takes now: how many (0 when it takes none
// now), -1 when the stream has failed.
qint64 send(qintptr descriptor, const char* data, qint64 size);
void close(qintptr descriptor);

} // namespace SocketCalls

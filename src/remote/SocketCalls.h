#pragma once

#include <QtGlobal>

#include <array>
#include <optional>
#include <string>
#include <variant>

// The few system calls a TCP server, and a UDP one answering single
// datagrams, need, the same on both platforms (SocketCalls_posix.cpp,
// SocketCalls_windows.cpp).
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
// Has the system probe an accepted connection once it has been silent for
// kKeepAliveIdleSeconds, every kKeepAliveIntervalSeconds, so that one
// whose peer vanished (unplugged, powered off) fails after kKeepAliveProbes
// unanswered probes, within two minutes (Windows sends ten, within three),
// and what it held goes with it.
inline constexpr int kKeepAliveIdleSeconds = 60;
inline constexpr int kKeepAliveIntervalSeconds = 10;
inline constexpr int kKeepAliveProbes = 6;
void keepAlive(qintptr descriptor);
// Up to size bytes: how many, 0 when none are waiting, -1 once the peer
// has closed the stream or it failed.
qint64 receive(qintptr descriptor, char* data, qint64 size);
// As many bytes as the system takes now: how many (0 when it takes none
// now), -1 when the stream has failed.
qint64 send(qintptr descriptor, const char* data, qint64 size);
void close(qintptr descriptor);

// A UDP socket receiving what is sent to a port of one address, broadcasts
// that reach that address's interface included (a socket bound to the
// address alone receives none on Linux: it is bound to every address, and
// what comes by another interface is dropped).
struct DatagramEndpoint
{
    qintptr descriptor = -1;
    // The interface to keep to; 0 for any.
    int interfaceIndex = 0;
};
// Where a datagram came from, as the system says, to answer it.
struct PeerAddress
{
    std::array<unsigned char, 128> bytes{};
    int length = 0;
};
// The interface that has this numeric IPv4 address; 0 when none has, for
// any other address, and on Windows.
int interfaceIndex(const std::string& numericHost);
// A non-blocking one on a numeric address and port, or the system's reason.
std::variant<DatagramEndpoint, std::string> bindDatagram(const std::string& numericHost,
                                                         quint16 port);
// The next datagram: its length; 0 for one dropped (longer than size,
// empty, or by another interface), so read on; -1 when none waits.
qint64 receiveDatagram(const DatagramEndpoint& endpoint, char* data, qint64 size,
                       PeerAddress& from);
// An answer, sent if the system takes it now (a datagram may be lost).
void sendDatagram(const DatagramEndpoint& endpoint, const char* data, qint64 size,
                  const PeerAddress& to);

} // namespace SocketCalls

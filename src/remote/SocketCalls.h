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

// UDP sockets receiving what is sent to a port of one address, and the
// broadcasts that reach its interface: beyond the loopback, a second socket
// is bound to the broadcast address of an IPv4 address's interface (one
// bound to the address alone receives no broadcast on Linux). Nothing else
// is bound, so that the port stays free on the machine's other addresses.
struct DatagramEndpoint
{
    // Bound to the address; answers go from it.
    qintptr descriptor = -1;
    // Bound to its interface's broadcast address; -1 where there is none
    // (the loopback, every address at once, IPv6, and Windows, which gives
    // a socket bound to an address the broadcasts of its interface).
    qintptr broadcasts = -1;
};
// Where a datagram came from, as the system says, to answer it.
struct PeerAddress
{
    std::array<unsigned char, 128> bytes{};
    int length = 0;
};
// The interface that has this numeric IPv4 address; 0 when none has, for
// any other address, and on Windows. Found through the system's interface
// ioctls, not netlink, which a service may be refused.
int interfaceIndex(const std::string& numericHost);
// Non-blocking ones on a numeric address and port, or the system's reason.
std::variant<DatagramEndpoint, std::string> bindDatagram(const std::string& numericHost,
                                                         quint16 port);
// The next datagram on one of an endpoint's descriptors: its length; 0 for
// one dropped (longer than size, or empty), so read on; -1 when none waits.
qint64 receiveDatagram(qintptr descriptor, char* data, qint64 size, PeerAddress& from);
// An answer, sent from the address's own socket if the system takes it now
// (a datagram may be lost).
void sendDatagram(const DatagramEndpoint& endpoint, const char* data, qint64 size,
                  const PeerAddress& to);
// Both of its descriptors closed.
void close(DatagramEndpoint& endpoint);

} // namespace SocketCalls

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// rpcbind's protocol (RFC 1833, version 3), as a program registers with the
// system's rpcbind over its local socket, where rpcbind takes the caller's
// user from the socket itself: SET, UNSET and DUMP.
namespace Rpcbind {

inline constexpr std::uint32_t kProgram = 100000;
inline constexpr std::uint32_t kVersion = 3;

// A mapping as rpcbind keeps it (struct rpcb).
struct Mapping
{
    std::uint32_t program = 0;
    std::uint32_t version = 0;
    std::string netid;   // "tcp" or "tcp6" for a TCP program
    std::string address; // universal address: host, then the port's two bytes
    // Who made it, as rpcbind tells it: "superuser" for root, else the
    // user's number.
    std::string owner;
    bool operator==(const Mapping&) const = default;
};

// The calls, each a message to send as a record.
std::string setCall(std::uint32_t xid, const Mapping& mapping);
// Every mapping of the program's version goes, whatever its netid.
std::string unsetCall(std::uint32_t xid, std::uint32_t program, std::uint32_t version);
std::string dumpCall(std::uint32_t xid);

// SET's and UNSET's answer: whether it was done; nothing for a message
// that is no such answer to the call xid.
std::optional<bool> readDone(std::string_view reply, std::uint32_t xid);
// DUMP's answer: every mapping, or nothing likewise.
std::optional<std::vector<Mapping>> readDump(std::string_view reply, std::uint32_t xid);

// The netid and universal address of a TCP port on a numeric IPv4 or IPv6
// host (RFC 5665: "127.0.0.1.19.137" for port 5001).
struct TcpAddress
{
    std::string netid;
    std::string address;
};
TcpAddress tcpAddress(const std::string& numericHost, std::uint16_t port);
// A universal address's host and port; nothing for one that is none.
struct HostAndPort
{
    std::string host;
    std::uint16_t port = 0;
};
std::optional<HostAndPort> hostAndPort(std::string_view universalAddress);

} // namespace Rpcbind

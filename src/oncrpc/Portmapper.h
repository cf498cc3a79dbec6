#pragma once

#include "RpcConnection.h"
#include "RpcMessage.h"

#include <cstdint>
#include <span>
#include <string>

// The portmapper, program 100000 version 2 (RFC 1833): where a client asks
// which port an RPC program is served on before it calls it.
namespace Portmapper {

inline constexpr std::uint32_t kProgram = 100000;
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::uint16_t kPort = 111;
inline constexpr std::uint32_t kTcp = 6;
inline constexpr std::uint32_t kUdp = 17;
// The longest record its calls take over TCP: they need 16 bytes; rpcbind's
// versions, answered PROG_MISMATCH so that a client falls back to 2, carry
// a network id, an address and an owner besides.
inline constexpr std::size_t kLongestRecord = RpcConnection::recordBound(1024);

struct Mapping
{
    std::uint32_t program;
    std::uint32_t version;
    std::uint32_t protocol; // kTcp or kUdp
    std::uint32_t port;
};

// The reply to a call of the portmapper's, the mappings being what this
// program serves: NULL, GETPORT and DUMP answer (GETPORT of a version not
// mapped answers, as a classic portmapper does, the program's port on that
// protocol, if it has one); SET and UNSET are refused
// (false), since only this program's own programs are mapped; versions 3
// and 4 (rpcbind's) get PROG_MISMATCH, so that a client falls back to 2.
std::string reply(const RpcCall& call, std::span<const Mapping> mappings);

} // namespace Portmapper

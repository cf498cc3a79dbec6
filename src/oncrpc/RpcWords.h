#pragma once

#include <cstddef>
#include <cstdint>

// The words of an ONC RPC version 2 message's head (RFC 5531), the same
// for a server's calls and replies and a client's.
namespace RpcWords {

inline constexpr std::uint32_t kCall = 0;
inline constexpr std::uint32_t kReply = 1;
inline constexpr std::uint32_t kRpcVersion = 2;
inline constexpr std::uint32_t kAccepted = 0;
inline constexpr std::uint32_t kDenied = 1;
// Neither credentials nor a verifier may be longer.
inline constexpr std::size_t kLongestAuth = 400;

} // namespace RpcWords

#pragma once

#include "RpcMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

// ONC RPC version 2 (RFC 5531) as a client writes calls and reads their
// replies, with AUTH_NONE: what the program asks another RPC server (its
// system's rpcbind, a program on a port rpcbind names).
std::string rpcCallMessage(std::uint32_t xid, std::uint32_t program, std::uint32_t version,
                           std::uint32_t procedure, std::string_view arguments = {});

// What came back for a call.
struct RpcReplyReading
{
    enum class Kind
    {
        // Accepted: status says how; results follow for Success.
        Accepted,
        // Denied (another RPC version, or the credentials).
        Denied,
        // No reply to that call: another xid, or no RPC reply at all.
        Garbage,
    };
    Kind kind;
    AcceptStat status = AcceptStat::Success;
    // The procedure's results, XDR, as they came.
    std::string_view results = {};
};
RpcReplyReading readRpcReply(std::string_view message, std::uint32_t xid);

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ONC RPC version 2 (RFC 5531) messages, as a server reads calls and
// writes replies. Credentials are read and not checked: the instrument
// asks no one who they are, as none does. Only one longer than RPC allows
// is refused.
struct RpcCall
{
    std::uint32_t xid;
    std::uint32_t program;
    std::uint32_t version;
    std::uint32_t procedure;
    // The procedure's arguments, XDR, as they came.
    std::string_view arguments;
};

// What a message is, when it is a call at all.
struct RpcReading
{
    enum class Kind
    {
        Call,
        // A call refused before its program sees it, with the reply to send:
        // another RPC version (RPC_MISMATCH), or credentials or a verifier
        // longer than RPC allows (AUTH_ERROR, AUTH_BADCRED or AUTH_BADVERF).
        Denied,
        // Not a call: nothing to answer, the peer is not speaking RPC.
        Garbage,
    };
    Kind kind;
    RpcCall call{};
    // Denied: the reply, not yet record-marked.
    std::string reply{};
};
RpcReading readRpcCall(std::string_view message);

enum class AcceptStat : std::uint32_t
{
    Success = 0,
    ProgramUnavailable = 1,
    ProgramMismatch = 2,
    ProcedureUnavailable = 3,
    GarbageArguments = 4,
};

// A reply accepted with its status; results follow for Success only.
std::string acceptedReply(std::uint32_t xid, AcceptStat status, std::string_view results = {});
// A Success reply's head, onto which the caller writes results of at most
// resultsRoom bytes in place, without a copy of them made first.
std::string successReplyHead(std::uint32_t xid, std::size_t resultsRoom);
// PROG_MISMATCH, with the versions that are served.
std::string programMismatchReply(std::uint32_t xid, std::uint32_t lowest, std::uint32_t highest);
// The reply to a call of another program than the one served
// (PROG_UNAVAIL) or of another version of it (PROG_MISMATCH); nothing for a
// call of it.
std::optional<std::string> otherProgramReply(const RpcCall& call, std::uint32_t program,
                                             std::uint32_t version);

#include "RpcMessage.h"

#include "RpcWords.h"
#include "Xdr.h"

namespace {

using namespace RpcWords;

constexpr std::uint32_t kRpcMismatch = 0;
constexpr std::uint32_t kAuthError = 1;
// Why an AUTH_ERROR refused the call.
constexpr std::uint32_t kAuthBadCredentials = 1;
constexpr std::uint32_t kAuthBadVerifier = 3;

// A reply's head at its longest, an accepted one's: xid, message type, its
// state, the verifier (a flavour and an empty body) and the status.
constexpr std::size_t kAcceptedHeadBytes = 6 * 4;

// room: the bytes that follow the head's first three words, at most, so
// that the reply is written without growing.
std::string replyHead(std::uint32_t xid, std::uint32_t state, std::size_t room)
{
    std::string reply;
    reply.reserve(kAcceptedHeadBytes + room);
    XdrWriter(reply).word(xid).word(kReply).word(state);
    return reply;
}

std::string acceptedHead(std::uint32_t xid, AcceptStat status, std::size_t resultsRoom)
{
    std::string reply = replyHead(xid, kAccepted, resultsRoom);
    // The verifier: AUTH_NONE, empty.
    XdrWriter(reply).word(0).word(0).word(static_cast<std::uint32_t>(status));
    return reply;
}

// MSG_DENIED for a call of an RPC version other than 2.
std::string rpcMismatchReply(std::uint32_t xid)
{
    std::string reply = replyHead(xid, kDenied, 3 * 4);
    XdrWriter(reply).word(kRpcMismatch).word(kRpcVersion).word(kRpcVersion);
    return reply;
}

std::string authErrorReply(std::uint32_t xid, std::uint32_t why)
{
    std::string reply = replyHead(xid, kDenied, 2 * 4);
    XdrWriter(reply).word(kAuthError).word(why);
    return reply;
}

} // namespace

RpcReading readRpcCall(std::string_view message)
{
    XdrReader in(message);
    const auto xid = in.word();
    const auto type = in.word();
    const auto rpcVersion = in.word();
    if (!in.ok() || *type != kCall) {
        return {RpcReading::Kind::Garbage};
    }
    RpcCall call{*xid, 0, 0, 0, {}};
    if (*rpcVersion != kRpcVersion) {
        return {RpcReading::Kind::Denied, call, rpcMismatchReply(*xid)};
    }
    call.program = in.word().value_or(0);
    call.version = in.word().value_or(0);
    call.procedure = in.word().value_or(0);
    // The credentials, then the verifier: each a flavour and its body.
    for (const std::uint32_t overlong : {kAuthBadCredentials, kAuthBadVerifier}) {
        in.word();
        // Longer than RPC allows is the caller's to hear, even where the
        // record does not hold it all.
        XdrReader body = in;
        if (body.word().value_or(0) > kLongestAuth) {
            return {RpcReading::Kind::Denied, call, authErrorReply(*xid, overlong)};
        }
        in.opaque(kLongestAuth);
    }
    if (!in.ok()) {
        return {RpcReading::Kind::Garbage};
    }
    call.arguments = message.substr(message.size() - in.remaining());
    return {RpcReading::Kind::Call, call};
}

std::string acceptedReply(std::uint32_t xid, AcceptStat status, std::string_view results)
{
    std::string reply = acceptedHead(xid, status, results.size());
    reply.append(results);
    return reply;
}

std::string successReplyHead(std::uint32_t xid, std::size_t resultsRoom)
{
    return acceptedHead(xid, AcceptStat::Success, resultsRoom);
}

std::string programMismatchReply(std::uint32_t xid, std::uint32_t lowest, std::uint32_t highest)
{
    std::string reply = acceptedHead(xid, AcceptStat::ProgramMismatch, 2 * 4);
    XdrWriter(reply).word(lowest).word(highest);
    return reply;
}

std::optional<std::string> otherProgramReply(const RpcCall& call, std::uint32_t program,
                                             std::uint32_t version)
{
    if (call.program != program) {
        return acceptedReply(call.xid, AcceptStat::ProgramUnavailable);
    }
    if (call.version != version) {
        return programMismatchReply(call.xid, version, version);
    }
    return std::nullopt;
}

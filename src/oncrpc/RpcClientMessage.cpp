/*
 * Builds the bytes of an RPC call and sorts what comes back into accepted, denied or garbage;
 * record marks are not handled here.
 */
#include "RpcClientMessage.h"

#include "RpcWords.h"
#include "Xdr.h"

using namespace RpcWords;

std::string rpcCallMessage(std::uint32_t xid, std::uint32_t program, std::uint32_t version,
                           std::uint32_t procedure, std::string_view arguments)
{
    std::string call;
    call.reserve(40 + arguments.size());
    // The credentials and the verifier: AUTH_NONE, empty.
    XdrWriter(call)
        .word(xid)
        .word(kCall)
        .word(kRpcVersion)
        .word(program)
        .word(version)
        .word(procedure)
        .word(0)
        .word(0)
        .word(0)
        .word(0);
    call.append(arguments);
    return call;
}

RpcReplyReading readRpcReply(std::string_view message, std::uint32_t xid)
{
    XdrReader in(message);
    const auto repliedTo = in.word();
    const auto type = in.word();
    const auto state = in.word();
    // ok() comes first: the words are dereferenced only once all three are known to have been
    // read.
    if (!in.ok() || *repliedTo != xid || *type != kReply) {
        return {RpcReplyReading::Kind::Garbage};
    }
    // A denied reply carries no verifier, so it is settled before one is read.
    if (*state == kDenied) {
        return {RpcReplyReading::Kind::Denied};
    }
    in.word(); // the verifier's flavour
    in.opaque(kLongestAuth);
    const auto status = in.word();
    if (!in.ok() || *state != kAccepted) {
        return {RpcReplyReading::Kind::Garbage};
    }
    // The results are a view into message, which must outlive them.
    return {RpcReplyReading::Kind::Accepted, static_cast<AcceptStat>(*status),
            message.substr(message.size() - in.remaining())};
}

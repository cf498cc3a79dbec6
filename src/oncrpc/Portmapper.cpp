#include "Portmapper.h"

#include "Xdr.h"

namespace Portmapper {

namespace {

enum Procedure : std::uint32_t
{
    kNull = 0,
    kSet = 1,
    kUnset = 2,
    kGetPort = 3,
    kDump = 4,
};

std::string getPort(const RpcCall& call, std::span<const Mapping> mappings)
{
    XdrReader in(call.arguments);
    const auto program = in.word();
    const auto version = in.word();
    const auto protocol = in.word();
    in.word(); // the port, which GETPORT ignores
    if (!in.ok()) {
        return acceptedReply(call.xid, AcceptStat::GarbageArguments);
    }
    // The program's port on that protocol, its version's where it has one:
    // for another version a classic portmapper answers a port of the
    // program's all the same, and the program's PROG_MISMATCH then tells
    // the caller the versions it serves (as rpcinfo asks them).
    std::uint32_t port = 0;
    for (const Mapping& mapping : mappings) {
        if (mapping.program != *program || mapping.protocol != *protocol) {
            continue;
        }
        if (mapping.version == *version) {
            port = mapping.port;
            break;
        }
        if (port == 0) {
            port = mapping.port;
        }
    }
    std::string results;
    XdrWriter(results).word(port);
    return acceptedReply(call.xid, AcceptStat::Success, results);
}

std::string dump(const RpcCall& call, std::span<const Mapping> mappings)
{
    std::string results;
    XdrWriter out(results);
    for (const Mapping& mapping : mappings) {
        out.word(1)
            .word(mapping.program)
            .word(mapping.version)
            .word(mapping.protocol)
            .word(mapping.port);
    }
    out.word(0);
    return acceptedReply(call.xid, AcceptStat::Success, results);
}

} // namespace

std::string reply(const RpcCall& call, std::span<const Mapping> mappings)
{
    if (auto other = otherProgramReply(call, kProgram, kVersion)) {
        return *other;
    }
    switch (call.procedure) {
    case kNull:
        return acceptedReply(call.xid, AcceptStat::Success);
    case kSet:
    case kUnset: {
        std::string refused;
        XdrWriter(refused).word(0);
        return acceptedReply(call.xid, AcceptStat::Success, refused);
    }
    case kGetPort:
        return getPort(call, mappings);
    case kDump:
        return dump(call, mappings);
    default:
        return acceptedReply(call.xid, AcceptStat::ProcedureUnavailable);
    }
}

} // namespace Portmapper

/*
 * Claims one program version in rpcbind for a TCP address, and gives it back. registerAt first
 * lists the mappings already there and probes their programs, stopping at a live one; it then
 * clears what is stale or its own and sends SET. Each exchange takes the next xid from m_xid, by
 * which its reply is matched. m_holds carries over between calls: it decides whether registerAt
 * skips the listing and whether unregister sends UNSET at all.
 */
#include "RpcbindRegistration.h"

#include "RpcClientMessage.h"

namespace {

constexpr std::uint32_t kNullProcedure = 0;

bool isTcp(const std::string& netid)
{
    return netid == "tcp" || netid == "tcp6";
}

} // namespace

RpcbindRegistration::Outcome::Kind RpcbindRegistration::noReply(RpcbindPeer::Answer answer)
{
    return answer == RpcbindPeer::Answer::Unsent ? Outcome::Kind::Absent : Outcome::Kind::Silent;
}

std::optional<RpcbindRegistration::Outcome::Kind>
RpcbindRegistration::mappingsOfOthers(RpcbindPeer& peer, std::vector<Rpcbind::Mapping>& mappings)
{
    const std::uint32_t xid = m_xid++;
    std::string reply;
    const RpcbindPeer::Answer answer = peer.ask(Rpcbind::dumpCall(xid), reply);
    if (answer != RpcbindPeer::Answer::Replied) {
        return noReply(answer);
    }
    const auto all = Rpcbind::readDump(reply, xid);
    // A reply that is no DUMP answer to this xid counts as Refused, not as an empty list, which
    // would let registerAt go on as if nothing were mapped.
    if (!all) {
        return Outcome::Kind::Refused;
    }
    for (const Rpcbind::Mapping& mapping : *all) {
        if (mapping.program == m_program && mapping.version == m_version) {
            mappings.push_back(mapping);
        }
    }
    return std::nullopt;
}

bool RpcbindRegistration::alive(RpcbindPeer& peer, const Rpcbind::Mapping& mapping)
{
    // Another transport's is no port to ask: left alone, as a live one.
    if (!isTcp(mapping.netid)) {
        return true;
    }
    const std::uint32_t xid = m_xid++;
    std::string reply;
    switch (peer.probe(mapping, rpcCallMessage(xid, m_program, m_version, kNullProcedure), reply)) {
    case RpcbindPeer::Probe::Refused:
        return false;
    case RpcbindPeer::Probe::Silent: // a program there, if a stuck one: not ours to take
        return true;
    case RpcbindPeer::Probe::Replied:
        break;
    }
    const RpcReplyReading reading = readRpcReply(reply, xid);
    switch (reading.kind) {
    case RpcReplyReading::Kind::Garbage: // another protocol now has the port
        return false;
    case RpcReplyReading::Kind::Denied:
        return true;
    case RpcReplyReading::Kind::Accepted:
        break;
    }
    // Another accepted status, even an error, counts as a program serving this version there; only
    // these two say that it does not, which makes the mapping stale.
    return reading.status != AcceptStat::ProgramUnavailable &&
           reading.status != AcceptStat::ProgramMismatch;
}

// Gives true or false as rpcbind answered, or nothing, with silence then set to the reason. An
// answer leaves silence untouched.
std::optional<bool> RpcbindRegistration::done(RpcbindPeer& peer, const std::string& call,
                                              std::uint32_t xid, Outcome::Kind& silence)
{
    std::string reply;
    const RpcbindPeer::Answer answer = peer.ask(call, reply);
    if (answer != RpcbindPeer::Answer::Replied) {
        silence = noReply(answer);
        return std::nullopt;
    }
    const auto answered = Rpcbind::readDone(reply, xid);
    if (!answered) {
        silence = Outcome::Kind::Refused;
    }
    return answered;
}

RpcbindRegistration::Outcome RpcbindRegistration::registerAt(RpcbindPeer& peer,
                                                             const Rpcbind::TcpAddress& address)
{
    std::vector<Rpcbind::Mapping> others;
    // With a mapping already held the listing is skipped: it could show this program's own
    // mapping, whose live port would then be reported as HeldByAnother.
    if (!m_holds) {
        if (const auto why = mappingsOfOthers(peer, others)) {
            return {*why};
        }
        for (const Rpcbind::Mapping& mapping : others) {
            if (alive(peer, mapping)) {
                return {Outcome::Kind::HeldByAnother, mapping};
            }
        }
    }
    Outcome::Kind silence = Outcome::Kind::Silent;
    // rpcbind sets no mapping over another: its own goes first, or the one
    // left by a program that has ended. Not removed, SET says why.
    if (m_holds || !others.empty()) {
        const std::uint32_t xid = m_xid++;
        if (!done(peer, Rpcbind::unsetCall(xid, m_program, m_version), xid, silence)) {
            return {silence};
        }
    }
    const std::uint32_t xid = m_xid++;
    const auto made = done(
        peer, Rpcbind::setCall(xid, {m_program, m_version, address.netid, address.address, {}}),
        xid, silence);
    if (!made) {
        // Unanswered, it may still be made once rpcbind reads it.
        m_holds = m_holds || silence == Outcome::Kind::Silent;
        return {silence};
    }
    m_holds = *made;
    if (*made) {
        return {Outcome::Kind::Registered};
    }
    // Entries in others were all found dead by now, so a SET refused despite the UNSET is put down
    // to them, and the first is reported.
    return others.empty() ? Outcome{Outcome::Kind::Refused}
                          : Outcome{Outcome::Kind::StaleOfAnotherUser, others.front()};
}

RpcbindRegistration::Outcome RpcbindRegistration::unregister(RpcbindPeer& peer)
{
    if (m_holds) {
        const std::uint32_t xid = m_xid++;
        Outcome::Kind silence = Outcome::Kind::Silent;
        const auto removed =
            done(peer, Rpcbind::unsetCall(xid, m_program, m_version), xid, silence);
        // Only silence keeps m_holds, so that a later call sends UNSET again; an answer of either
        // kind, an unreadable one or a call not sent ends the claim.
        if (!removed && silence == Outcome::Kind::Silent) {
            return {silence};
        }
        m_holds = false;
    }
    return {Outcome::Kind::Unregistered};
}

// Whatever a peer sends to the VXI-11 instrument: a stream, split anywhere,
// to the core and abort programs and to the portmapper over TCP, each with
// its own record bound (scripts/fuzz.sh lets inputs grow past the core
// program's), and each piece as a datagram to the portmapper over UDP.
//
// Checked: what goes back is whole records, each an RPC reply; each program
// takes what it is offered up to a call's end, and nothing while a call
// waits; a wait ends by its timeout; a set reaches the line only within
// 0 … 16,777,215 Hz; the error queue stays bounded.
#include "FuzzSupport.h"
#include "Portmapper.h"
#include "RecordMarking.h"
#include "RpcConnection.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "SdgDialect.h"
#include "Vxi11CoreConnection.h"
#include "Vxi11Device.h"
#include "Vxi11RecordBounds.h"
#include "Xdr.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes every set at once, checking it is in range.
struct CheckingTarget final : ScpiTarget
{
    void setFrequency(std::int64_t hertz, Done done) override
    {
        check(hertz >= 0 && hertz <= kHighestFrequencyHz, "only a frequency in range is set");
        last = hertz;
        done(ScpiReachedLine{});
    }
    std::int64_t frequency() const override { return last; }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override
    {
        return {0, kHighestFrequencyHz};
    }
    void startSweep(const SweepSettings&, Done done) override { done(ScpiReachedLine{}); }
    void stopSweep() override {}
    bool sweeping() const override { return false; }
    std::int64_t last = 0;
};

void checkReplies(std::string_view replies)
{
    RecordReader records(1 << 20);
    std::string record;
    while (!replies.empty()) {
        replies.remove_prefix(records.take(replies));
        check(!records.broken(), "replies keep to a record's bound");
        while (records.next(record)) {
            XdrReader in(record);
            in.word();
            check(in.word() == 1u, "every record is a reply");
        }
    }
    check(!records.midRecord(), "replies are whole records");
}

// One connection's stream to a program, as ClientConnection feeds it: what
// the connection has not taken is offered again with what follows.
struct Stream
{
    explicit Stream(std::unique_ptr<RpcConnection> session)
        : rpc(*session), m_session(std::move(session))
    {
    }

    RpcConnection& rpc;
    std::string pending;
    bool dropped = false;

    void feed(std::string_view bytes, std::string& replies)
    {
        if (dropped) {
            return;
        }
        pending.append(bytes);
        for (bool took = true; took && !dropped;) {
            const bool offered = rpc.wantsInput();
            const RpcConnection::Fed fed = rpc.feed(offered ? pending : "", replies);
            check(fed.taken <= pending.size(), "a connection takes only what it is offered");
            check(offered || fed.taken == 0, "nothing is taken while a call waits");
            pending.erase(0, fed.taken);
            dropped = fed.closing;
            took = fed.taken > 0 || (!offered && rpc.wantsInput());
        }
    }

private:
    std::unique_ptr<RpcConnection> m_session;
};

const std::vector<Portmapper::Mapping> kMappings{{100000, 2, 6, 111},
                                                 {Vxi11::kCoreProgram, 1, 6, 1024}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    CheckingTarget target;
    ScpiInstrument instrument(target, "orlend,fuzz,0,0");
    const SdgDialect sdg;
    const ScpiCommandTable* const dialects[] = {&ScpiSession::instrumentCommands(),
                                                &sdg.commands()};
    // The one connection below.
    Vxi11Device device(scpiConversations(instrument, dialects), 1);
    auto now = RpcConnection::Clock::time_point{};
    const auto clock = [&now] { return now; };
    Stream core{std::make_unique<Vxi11CoreConnection>(
        device, [] {}, clock)};
    Stream abort{std::make_unique<RpcConnection>(
        [&](const RpcCall& call, bool) { return device.serveAbort(call); },
        Vxi11::RecordBound::kAbort, clock)};
    Stream portmapper{std::make_unique<RpcConnection>(
        [](const RpcCall& call, bool) -> RpcOutcome { return Portmapper::reply(call, kMappings); },
        Portmapper::kLongestRecord, clock)};
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::string_view bytes = stream.substr(at, piece);
        std::string replies;
        core.feed(bytes, replies);
        if (!core.dropped && !core.rpc.wantsInput()) {
            // Every wait is over by its timeout, at most 2^32 - 1 ms; the
            // clock goes straight there.
            const auto due = core.rpc.wakeAt();
            check(due.has_value(), "a waiting call says when it is due");
            check(*due >= now, "a call's deadline is never behind its clock");
            now = *due;
            core.feed({}, replies);
            check(core.dropped || core.rpc.wantsInput(), "a wait ends by its timeout");
        }
        abort.feed(bytes, replies);
        check(abort.dropped || abort.rpc.wantsInput(), "the abort program never waits");
        portmapper.feed(bytes, replies);
        check(portmapper.dropped || portmapper.rpc.wantsInput(), "the portmapper never waits");
        checkReplies(replies);
        const RpcReading datagram = readRpcCall(bytes);
        if (datagram.kind == RpcReading::Kind::Call) {
            const std::string reply = Portmapper::reply(datagram.call, kMappings);
            XdrReader in(reply);
            check(in.word() == datagram.call.xid, "a datagram's reply answers its call");
        }
        check(instrument.status().errorCount() <= ScpiStatus::kQueueLength,
              "the error queue is bounded");
    }
    return 0;
}

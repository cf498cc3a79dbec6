// Whatever a peer sends to the VXI-11 instrument: a stream, split anywhere,
// to the core channel and to the portmapper over TCP, and each piece as a
// datagram to the portmapper over UDP.
//
// Checked: what goes back is whole records, each an RPC reply; a wait ends
// by its timeout; a set reaches the line only within 0 … 16,777,215 Hz; the
// error queue stays bounded.
#include "FuzzSupport.h"
#include "Portmapper.h"
#include "RecordMarking.h"
#include "RpcChannel.h"
#include "ScpiInstrument.h"
#include "Vxi11Device.h"
#include "Xdr.h"

#include <chrono>
#include <cstdint>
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

void checkReplies(const std::string& replies)
{
    RecordReader records(RpcChannel::kLongestRecord);
    check(records.feed(replies), "replies keep to the record bound");
    std::string record;
    while (records.next(record)) {
        XdrReader in(record);
        in.word();
        check(in.word() == 1u, "every record is a reply");
    }
    check(!records.midRecord(), "replies are whole records");
}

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
    Vxi11Device device(instrument);
    auto now = RpcChannel::Clock::time_point{};
    const auto clock = [&now] { return now; };
    const Vxi11Device::ChannelId id = device.openChannel([] {});
    RpcChannel core(
        [&](const RpcCall& call, bool waited) { return device.serveCore(id, call, waited); },
        clock);
    RpcChannel portmapper(
        [](const RpcCall& call, bool) -> RpcOutcome { return Portmapper::reply(call, kMappings); },
        clock);
    bool coreDropped = false;
    bool portmapperDropped = false;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::string_view bytes = stream.substr(at, piece);
        std::string replies;
        if (!coreDropped) {
            coreDropped = core.feed(bytes, replies);
            // Every wait is over by the longest timeout a call can ask:
            // 2^32 - 1 ms, under 50 days.
            now += std::chrono::hours(24 * 50);
            coreDropped = coreDropped || core.feed({}, replies);
            check(coreDropped || core.wantsInput(), "a wait ends by its timeout");
        }
        if (!portmapperDropped) {
            portmapperDropped = portmapper.feed(bytes, replies);
            check(portmapperDropped || portmapper.wantsInput(), "the portmapper never waits");
        }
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
    device.closeChannel(id);
    return 0;
}

/*
 * Writes the calls that register, remove and list mappings with rpcbind, and reads its answers.
 * readDone() and readDump() both go through results(), so an answer counts only if it matches the
 * call's xid and was accepted with Success. tcpAddress() and hostAndPort() convert between a host
 * with a port and a universal address, whose last two dotted numbers are the port's high and low
 * byte.
 */
#include "Rpcbind.h"

#include "RpcClientMessage.h"
#include "Xdr.h"

#include <algorithm>
#include <charconv>

namespace Rpcbind {

namespace {

enum Procedure : std::uint32_t
{
    kSet = 1,
    kUnset = 2,
    kDump = 4,
};

// rpcbind's own bound on a netid, an address and an owner is far below.
constexpr std::size_t kLongestText = 1024;
// Past this many, a dump is no rpcbind's.
constexpr std::size_t kMostMappings = 65536;

// The fields go out in the order in which readMapping() takes them in.
std::string mappingArguments(const Mapping& mapping)
{
    std::string arguments;
    XdrWriter(arguments)
        .word(mapping.program)
        .word(mapping.version)
        .opaque(mapping.netid)
        .opaque(mapping.address)
        .opaque(mapping.owner);
    return arguments;
}

// The results of an answer to the call xid, accepted as done.
std::optional<std::string_view> results(std::string_view reply, std::uint32_t xid)
{
    const RpcReplyReading reading = readRpcReply(reply, xid);
    if (reading.kind != RpcReplyReading::Kind::Accepted || reading.status != AcceptStat::Success) {
        return std::nullopt;
    }
    return reading.results;
}

std::optional<Mapping> readMapping(XdrReader& in)
{
    Mapping mapping;
    mapping.program = in.word().value_or(0);
    mapping.version = in.word().value_or(0);
    for (std::string* text : {&mapping.netid, &mapping.address, &mapping.owner}) {
        *text = in.opaque(kLongestText).value_or(std::string_view());
    }
    // A field that could not be read was filled with 0 or an empty text above; ok() at the end
    // discards such a mapping.
    return in.ok() ? std::optional(mapping) : std::nullopt;
}

std::optional<std::uint8_t> byteNumber(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a" stops short of the end and "256" is too large, so
    // both are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::string setCall(std::uint32_t xid, const Mapping& mapping)
{
    return rpcCallMessage(xid, kProgram, kVersion, kSet, mappingArguments(mapping));
}

std::string unsetCall(std::uint32_t xid, std::uint32_t program, std::uint32_t version)
{
    // An empty netid: every transport's; the address and owner are not read.
    return rpcCallMessage(xid, kProgram, kVersion, kUnset,
                          mappingArguments({program, version, {}, {}, {}}));
}

std::string dumpCall(std::uint32_t xid)
{
    return rpcCallMessage(xid, kProgram, kVersion, kDump);
}

// Nothing means no usable answer; false means rpcbind answered that it was not done.
std::optional<bool> readDone(std::string_view reply, std::uint32_t xid)
{
    const auto body = results(reply, xid);
    if (!body) {
        return std::nullopt;
    }
    XdrReader in(*body);
    const auto done = in.boolean();
    return in.ok() ? done : std::nullopt;
}

std::optional<std::vector<Mapping>> readDump(std::string_view reply, std::uint32_t xid)
{
    const auto body = results(reply, xid);
    if (!body) {
        return std::nullopt;
    }
    XdrReader in(*body);
    std::vector<Mapping> mappings;
    // A list: each entry behind TRUE, the end FALSE.
    while (in.boolean().value_or(false)) {
        // A 65537th entry refuses the whole dump rather than cutting it short.
        const auto mapping = readMapping(in);
        if (!mapping || mappings.size() == kMostMappings) {
            return std::nullopt;
        }
        mappings.push_back(*mapping);
    }
    // The loop also ends where the next TRUE or FALSE cannot be read; ok() tells such a cut list
    // from a finished one.
    return in.ok() ? std::optional(mappings) : std::nullopt;
}

TcpAddress tcpAddress(const std::string& numericHost, std::uint16_t port)
{
    const bool ipv6 = numericHost.find(':') != std::string::npos;
    return {ipv6 ? "tcp6" : "tcp",
            numericHost + '.' + std::to_string(port >> 8) + '.' + std::to_string(port & 0xFF)};
}

std::optional<HostAndPort> hostAndPort(std::string_view universalAddress)
{
    const auto low = universalAddress.rfind('.');
    // With the dot at 0, low - 1 below would wrap and search the whole text again.
    if (low == std::string_view::npos || low == 0) {
        return std::nullopt;
    }
    const auto high = universalAddress.rfind('.', low - 1);
    if (high == std::string_view::npos || high == 0) {
        return std::nullopt;
    }
    const auto highByte = byteNumber(universalAddress.substr(high + 1, low - high - 1));
    const auto lowByte = byteNumber(universalAddress.substr(low + 1));
    const std::string_view host = universalAddress.substr(0, high);
    // An IPv4 host is four numbers: with fewer, the port's bytes were its own.
    const bool wholeHost =
        host.find(':') != std::string_view::npos || std::count(host.begin(), host.end(), '.') == 3;
    if (!highByte || !lowByte || !wholeHost) {
        return std::nullopt;
    }
    return HostAndPort{std::string(host), static_cast<std::uint16_t>(*highByte << 8 | *lowByte)};
}

} // namespace Rpcbind

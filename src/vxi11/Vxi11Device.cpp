#include "Vxi11Device.h"

#include "Xdr.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

using namespace Vxi11;

// Every program answers it, empty, as a ping (rpcinfo's).
constexpr std::uint32_t kNullProcedure = 0;

enum CoreProcedure : std::uint32_t
{
    kCreateLink = 10,
    kDeviceWrite = 11,
    kDeviceRead = 12,
    kDeviceReadStb = 13,
    kDeviceTrigger = 14,
    kDeviceClear = 15,
    kDeviceRemote = 16,
    kDeviceLocal = 17,
    kDeviceLock = 18,
    kDeviceUnlock = 19,
    kDeviceEnableSrq = 20,
    kDeviceDocmd = 22,
    kDestroyLink = 23,
    kCreateIntrChan = 25,
    kDestroyIntrChan = 26,
};
constexpr std::uint32_t kDeviceAbort = 1;
// A device name, at most.
constexpr std::size_t kLongestName = 256;

std::string garbage(const RpcCall& call)
{
    return acceptedReply(call.xid, AcceptStat::GarbageArguments);
}

// A reply whose results begin with a Device_Error, with room for
// moreRoom bytes after it that the caller writes in place.
std::string deviceReply(const RpcCall& call, std::uint32_t error, std::size_t moreRoom)
{
    std::string reply = successReplyHead(call.xid, 4 + moreRoom);
    XdrWriter(reply).word(error);
    return reply;
}

// A Device_Error, or the first word of a longer result.
std::string errorReply(const RpcCall& call, std::uint32_t error, std::string_view more = {})
{
    std::string reply = deviceReply(call, error, more.size());
    reply.append(more);
    return reply;
}

// What follows the error of a call that did nothing: XDR zeros, written
// once rather than on every call.
constexpr char kZeros[3 * 4] = {};
// device_write's size written.
constexpr std::string_view kNothingWritten{kZeros, 4};
// device_read's reason and its data, empty.
constexpr std::string_view kNothingRead{kZeros, 2 * 4};
// create_link's link, abort port and maxRecvSize.
constexpr std::string_view kNoLink{kZeros, 3 * 4};
// device_readstb's status byte.
constexpr std::string_view kNoStatus{kZeros, 4};
// device_docmd's data out, empty.
constexpr std::string_view kNoDataOut{kZeros, 4};

bool isInst0(std::string_view name)
{
    constexpr std::string_view kName = "inst0";
    return std::equal(name.begin(), name.end(), kName.begin(), kName.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::chrono::milliseconds milliseconds(std::uint32_t value)
{
    return std::chrono::milliseconds(value);
}

} // namespace

struct Vxi11Device::Link
{
    std::uint32_t id;
    ConnectionId connection;
    std::unique_ptr<Conversation> conversation;
    // Answers not yet read.
    std::string output;
    // Part of a message has come, its END not yet.
    bool midMessage = false;
    // A read waits, and device_abort has ended it.
    bool reading = false;
    bool aborted = false;
};

Vxi11Device::Vxi11Device(ConversationFactory conversations, std::size_t mostConnections)
    : m_conversations(std::move(conversations)),
      m_mostLinks(mostConnections * kMostLinksPerConnection)
{
}

Vxi11Device::~Vxi11Device() = default;

Vxi11Device::ConnectionId Vxi11Device::openConnection(std::function<void()> changed)
{
    const ConnectionId id = m_nextConnection++;
    m_connections.emplace(id, std::move(changed));
    return id;
}

void Vxi11Device::closeConnection(ConnectionId connection)
{
    m_connections.erase(connection);
    std::vector<std::uint32_t> theirs;
    for (const auto& [id, link] : m_links) {
        if (link->connection == connection) {
            theirs.push_back(id);
        }
    }
    for (const std::uint32_t id : theirs) {
        destroy(id);
    }
}

bool Vxi11Device::holdsLock(ConnectionId connection) const
{
    if (!m_lockHolder) {
        return false;
    }
    const auto holder = m_links.find(*m_lockHolder);
    return holder != m_links.end() && holder->second->connection == connection;
}

void Vxi11Device::tellConnections()
{
    for (const auto& [id, changed] : m_connections) {
        changed();
    }
}

Vxi11Device::Link* Vxi11Device::findLink(std::uint32_t id, std::optional<ConnectionId> connection)
{
    const auto found = m_links.find(id);
    if (found == m_links.end() || (connection && found->second->connection != *connection)) {
        return nullptr;
    }
    return found->second.get();
}

void Vxi11Device::newConversation(Link& link)
{
    link.conversation = m_conversations([this] { tellConnections(); });
    link.output.clear();
    link.midMessage = false;
}

void Vxi11Device::collect(Link& link)
{
    link.conversation->feed({}, false, link.output);
}

void Vxi11Device::destroy(std::uint32_t id)
{
    m_links.erase(id);
    if (m_lockHolder == id) {
        m_lockHolder.reset();
    }
    tellConnections();
}

RpcOutcome Vxi11Device::serveCore(ConnectionId connection, const RpcCall& call,
                                  bool waitedLongEnough)
{
    if (auto other = otherProgramReply(call, kCoreProgram, kVersion)) {
        return *other;
    }
    const CoreCall core{connection, call, waitedLongEnough};
    switch (call.procedure) {
    case kNullProcedure:
        return acceptedReply(call.xid, AcceptStat::Success);
    case kCreateLink:
        return createLink(core);
    case kDeviceWrite:
        return write(core);
    case kDeviceRead:
        return read(core);
    case kDeviceReadStb:
        return readStatusByte(core);
    case kDeviceTrigger:
    case kDeviceRemote:
    case kDeviceLocal:
        return generic(core, false);
    case kDeviceClear:
        return generic(core, true);
    case kDeviceLock:
        return lock(core);
    case kDeviceUnlock:
        return unlock(core);
    case kDestroyLink:
        return destroyLink(core);
    case kDeviceDocmd:
        return errorReply(call, Error::kNotSupported, kNoDataOut);
    case kDeviceEnableSrq:
    case kCreateIntrChan:
    case kDestroyIntrChan:
        return errorReply(call, Error::kNotSupported);
    default:
        return acceptedReply(call.xid, AcceptStat::ProcedureUnavailable);
    }
}

RpcOutcome Vxi11Device::serveAbort(const RpcCall& call)
{
    if (auto other = otherProgramReply(call, kAbortProgram, kVersion)) {
        return *other;
    }
    if (call.procedure == kNullProcedure) {
        return acceptedReply(call.xid, AcceptStat::Success);
    }
    if (call.procedure != kDeviceAbort) {
        return acceptedReply(call.xid, AcceptStat::ProcedureUnavailable);
    }
    // The abort program's calls come on a connection of their own: they
    // name a link of any core connection's.
    auto named = namedLink(call, std::nullopt);
    if (auto* refused = std::get_if<RpcOutcome>(&named)) {
        return *refused;
    }
    Link* link = std::get<Link*>(named);
    if (link->reading) {
        link->aborted = true;
        tellConnections();
    }
    return errorReply(call, Error::kNone);
}

RpcOutcome Vxi11Device::createLink(const CoreCall& core)
{
    const auto& [connection, call, waitedLongEnough] = core;
    XdrReader in(call.arguments);
    in.signedWord(); // the client's id, which nothing needs
    const auto lockDevice = in.boolean();
    const auto lockTimeout = in.word();
    const auto device = in.opaque(kLongestName);
    if (!in.ok()) {
        return garbage(call);
    }
    if (!isInst0(*device)) {
        return errorReply(call, Error::kDeviceNotAccessible, kNoLink);
    }
    const auto linksOfConnection =
        std::count_if(m_links.begin(), m_links.end(), [owner = connection](const auto& entry) {
            return entry.second->connection == owner;
        });
    if (m_links.size() >= m_mostLinks ||
        static_cast<std::size_t>(linksOfConnection) >= kMostLinksPerConnection) {
        return errorReply(call, Error::kOutOfResources, kNoLink);
    }
    if (*lockDevice && m_lockHolder) {
        if (!waitedLongEnough) {
            return RpcWait{RpcWait::For::Lock, milliseconds(*lockTimeout)};
        }
        return errorReply(call, Error::kLocked, kNoLink);
    }
    // Ids are never used twice in a run: a late call on a link that is gone
    // names no other.
    auto link = std::make_unique<Link>();
    link->id = m_nextLink++;
    link->connection = connection;
    newConversation(*link);
    if (*lockDevice) {
        m_lockHolder = link->id;
    }
    std::string results;
    XdrWriter(results).word(link->id).word(m_abortPort).word(kMaxRecvSize);
    m_links.emplace(link->id, std::move(link));
    if (m_linkMade) {
        m_linkMade();
    }
    return errorReply(call, Error::kNone, results);
}

std::optional<RpcOutcome> Vxi11Device::lockedOut(const Link& link, const LockWait& wait,
                                                 std::string_view more)
{
    if (!m_lockHolder || *m_lockHolder == link.id) {
        return std::nullopt;
    }
    if ((wait.flags & Flag::kWaitLock) && !wait.waitedLongEnough) {
        return RpcWait{RpcWait::For::Lock, milliseconds(wait.lockTimeout)};
    }
    return errorReply(wait.call, Error::kLocked, more);
}

RpcOutcome Vxi11Device::write(const CoreCall& core)
{
    const auto& [connection, call, waitedLongEnough] = core;
    XdrReader in(call.arguments);
    const auto id = in.word();
    const auto ioTimeout = in.word();
    const auto lockTimeout = in.word();
    const auto flags = in.word();
    const auto data = in.opaque(kMaxRecvSize);
    if (!in.ok()) {
        // A write longer than create_link said it may be is the client's
        // mistake, not garbage.
        return in.remaining() > kMaxRecvSize ? errorReply(call, Error::kParameter, kNothingWritten)
                                             : garbage(call);
    }
    Link* link = findLink(*id, connection);
    if (!link) {
        return errorReply(call, Error::kInvalidLink, kNothingWritten);
    }
    if (auto locked =
            lockedOut(*link, {call, *flags, *lockTimeout, waitedLongEnough}, kNothingWritten)) {
        return *locked;
    }
    // While *OPC? or *WAI holds the conversation, what follows waits for it:
    // the conversation keeps no more than a message ahead. Its answer is
    // collected first even where the conversation no longer waits: a wait
    // that has ended answers only when the conversation is next fed, and
    // that answer is the old one the new message interrupts.
    collect(*link);
    if (!link->conversation->wantsInput()) {
        if (!waitedLongEnough) {
            return RpcWait{RpcWait::For::Input, milliseconds(*ioTimeout)};
        }
        return errorReply(call, Error::kIoTimeout, kNothingWritten);
    }
    if (!link->midMessage && !link->output.empty()) {
        // A new message while an answer is unread: IEEE 488.2's query
        // interrupted.
        link->output.clear();
        link->conversation->unreadAnswersDropped();
    }
    const bool end = *flags & Flag::kEnd;
    link->conversation->feed(*data, end, link->output);
    link->midMessage = !end;
    std::string reply = deviceReply(call, Error::kNone, 4);
    XdrWriter(reply).word(static_cast<std::uint32_t>(data->size()));
    return reply;
}

RpcOutcome Vxi11Device::read(const CoreCall& core)
{
    const auto& [connection, call, waitedLongEnough] = core;
    XdrReader in(call.arguments);
    const auto id = in.word();
    const auto requestSize = in.word();
    const auto ioTimeout = in.word();
    const auto lockTimeout = in.word();
    const auto flags = in.word();
    const auto termChar = in.word();
    if (!in.ok()) {
        return garbage(call);
    }
    Link* link = findLink(*id, connection);
    if (!link) {
        return errorReply(call, Error::kInvalidLink, kNothingRead);
    }
    if (auto locked =
            lockedOut(*link, {call, *flags, *lockTimeout, waitedLongEnough}, kNothingRead)) {
        return *locked;
    }
    if (link->output.empty()) {
        collect(*link);
    }
    if (std::exchange(link->aborted, false)) {
        link->reading = false;
        return errorReply(call, Error::kAbort, kNothingRead);
    }
    if (link->output.empty()) {
        link->reading = !waitedLongEnough;
        if (link->reading) {
            return RpcWait{RpcWait::For::Input, milliseconds(*ioTimeout)};
        }
        return errorReply(call, Error::kIoTimeout, kNothingRead);
    }
    link->reading = false;
    // An answer ends at its newline, the END of its message; a read may
    // also end at the client's term character, or when it has what it
    // asked for.
    const std::string_view output = link->output;
    const std::size_t most = std::min<std::size_t>(*requestSize, output.size());
    const std::string_view readable = output.substr(0, most);
    // Up to and with the first such character; past the end when none.
    const auto through = [readable](std::size_t at) {
        return at == std::string_view::npos ? readable.size() + 1 : at + 1;
    };
    const std::size_t newlineEnd = through(readable.find('\n'));
    const std::size_t termEnd = (*flags & Flag::kTermCharSet)
                                    ? through(readable.find(static_cast<char>(*termChar)))
                                    : readable.size() + 1;
    const std::size_t length = std::min({most, newlineEnd, termEnd});
    std::uint32_t reason = length == *requestSize ? Reason::kRequestCount : 0;
    if (newlineEnd == length) {
        reason |= Reason::kEnd;
    }
    if (termEnd == length) {
        reason |= Reason::kCharacter;
    }
    // The reason, then the data as opaque: its length, and padding to a word.
    std::string reply = deviceReply(call, Error::kNone, 2 * 4 + length + 3);
    XdrWriter(reply).word(reason).opaque(output.substr(0, length));
    link->output.erase(0, length);
    return reply;
}

std::variant<Vxi11Device::Link*, RpcOutcome>
Vxi11Device::grantedLink(const CoreCall& core, bool withIoTimeout, std::string_view more)
{
    const auto& [connection, call, waitedLongEnough] = core;
    XdrReader in(call.arguments);
    const auto id = in.word();
    const auto flags = in.word();
    const auto lockTimeout = in.word();
    if (withIoTimeout) {
        in.word(); // io_timeout: none of these waits for the line
    }
    if (!in.ok()) {
        return garbage(call);
    }
    Link* link = findLink(*id, connection);
    if (!link) {
        return errorReply(call, Error::kInvalidLink, more);
    }
    if (auto locked = lockedOut(*link, {call, *flags, *lockTimeout, waitedLongEnough}, more)) {
        return *locked;
    }
    return link;
}

RpcOutcome Vxi11Device::readStatusByte(const CoreCall& core)
{
    auto granted = grantedLink(core, true, kNoStatus);
    if (auto* refused = std::get_if<RpcOutcome>(&granted)) {
        return *refused;
    }
    Link& link = *std::get<Link*>(granted);
    collect(link);
    std::string reply = deviceReply(core.call, Error::kNone, 4);
    XdrWriter(reply).word(link.conversation->statusByte(!link.output.empty()));
    return reply;
}

RpcOutcome Vxi11Device::generic(const CoreCall& core, bool clear)
{
    auto granted = grantedLink(core, true);
    if (auto* refused = std::get_if<RpcOutcome>(&granted)) {
        return *refused;
    }
    if (clear) {
        // As a device clear: what came of a message, its unread answers and
        // a query waiting for the line are dropped.
        newConversation(*std::get<Link*>(granted));
    }
    return errorReply(core.call, Error::kNone);
}

RpcOutcome Vxi11Device::lock(const CoreCall& core)
{
    auto granted = grantedLink(core, false);
    if (auto* refused = std::get_if<RpcOutcome>(&granted)) {
        return *refused;
    }
    m_lockHolder = std::get<Link*>(granted)->id;
    return errorReply(core.call, Error::kNone);
}

std::variant<Vxi11Device::Link*, RpcOutcome>
Vxi11Device::namedLink(const RpcCall& call, std::optional<ConnectionId> connection)
{
    XdrReader in(call.arguments);
    const auto id = in.word();
    if (!in.ok()) {
        return garbage(call);
    }
    Link* link = findLink(*id, connection);
    if (!link) {
        return errorReply(call, Error::kInvalidLink);
    }
    return link;
}

RpcOutcome Vxi11Device::unlock(const CoreCall& core)
{
    auto named = namedLink(core.call, core.connection);
    if (auto* refused = std::get_if<RpcOutcome>(&named)) {
        return *refused;
    }
    if (m_lockHolder != std::get<Link*>(named)->id) {
        return errorReply(core.call, Error::kNoLockHeld);
    }
    m_lockHolder.reset();
    tellConnections();
    return errorReply(core.call, Error::kNone);
}

RpcOutcome Vxi11Device::destroyLink(const CoreCall& core)
{
    auto named = namedLink(core.call, core.connection);
    if (auto* refused = std::get_if<RpcOutcome>(&named)) {
        return *refused;
    }
    destroy(std::get<Link*>(named)->id);
    return errorReply(core.call, Error::kNone);
}

#pragma once

#include "Conversation.h"
#include "RpcConnection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The VXI-11 numbers (VXIbus TCP/IP Instrument Protocol, VXI-11 1.0).
namespace Vxi11 {

inline constexpr std::uint32_t kCoreProgram = 0x0607AF;
inline constexpr std::uint32_t kAbortProgram = 0x0607B0;
inline constexpr std::uint32_t kVersion = 1;

namespace Error {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kDeviceNotAccessible = 3;
inline constexpr std::uint32_t kInvalidLink = 4;
inline constexpr std::uint32_t kParameter = 5;
inline constexpr std::uint32_t kNotSupported = 8;
inline constexpr std::uint32_t kOutOfResources = 9;
inline constexpr std::uint32_t kLocked = 11;
inline constexpr std::uint32_t kNoLockHeld = 12;
inline constexpr std::uint32_t kIoTimeout = 15;
inline constexpr std::uint32_t kAbort = 23;
} // namespace Error

namespace Flag {
inline constexpr std::uint32_t kWaitLock = 0x01;
inline constexpr std::uint32_t kEnd = 0x08;
inline constexpr std::uint32_t kTermCharSet = 0x80;
} // namespace Flag

namespace Reason {
inline constexpr std::uint32_t kRequestCount = 1;
inline constexpr std::uint32_t kCharacter = 2;
inline constexpr std::uint32_t kEnd = 4;
} // namespace Reason

} // namespace Vxi11

// The instrument as VXI-11 clients reach it: its links, each a conversation
// of its own with the instrument (so that *OPC? speaks for its own link),
// what each link's conversation has answered until it is read, the lock
// one link may hold, and the procedures of the core and abort programs. What
// a message says is its conversation's business: the device carries its
// bytes and its END. A link belongs to the connection that made it and dies
// with it: on another connection its id names no link (error 4), so that no
// one ends another's link or undoes its lock. Only the abort program, on a
// connection of its own, names any connection's link.
class Vxi11Device
{
public:
    using ConnectionId = std::uint64_t;
    // Links at once on one connection, so that no one connection takes
    // them all.
    static constexpr std::size_t kMostLinksPerConnection = 16;
    // What one device_write may carry.
    static constexpr std::uint32_t kMaxRecvSize = 64 * 1024;

    // conversations: a new link's, and a cleared one's. mostConnections:
    // the core connections its servers hold at once, each of which may
    // have its share of links whatever the others hold, so that a few
    // connections full of links keep no other client out.
    Vxi11Device(ConversationFactory conversations, std::size_t mostConnections);
    ~Vxi11Device();
    Vxi11Device(const Vxi11Device&) = delete;
    Vxi11Device& operator=(const Vxi11Device&) = delete;

    // Where the abort program is served, for create_link to say.
    void setAbortPort(std::uint16_t port) { m_abortPort = port; }
    // Called once create_link has made a link.
    void setLinkMade(std::function<void()> linkMade) { m_linkMade = std::move(linkMade); }
    // Links at once, over every connection.
    std::size_t mostLinks() const { return m_mostLinks; }

    // A new connection's id; changed is called (later, never from inside
    // a call of the device's) whenever what it waits for may have come.
    ConnectionId openConnection(std::function<void()> changed);
    // The connection ended: its links go, and the lock with them.
    void closeConnection(ConnectionId connection);
    // Whether a link of the connection holds the lock.
    bool holdsLock(ConnectionId connection) const;

    // The core program's calls, and the abort program's.
    RpcOutcome serveCore(ConnectionId connection, const RpcCall& call, bool waitedLongEnough);
    RpcOutcome serveAbort(const RpcCall& call);

private:
    struct Link;
    // A call of the core program's, and the connection it came on.
    struct CoreCall
    {
        ConnectionId connection;
        const RpcCall& call;
        bool waitedLongEnough;
    };
    // The link a call names, when it is the connection's (any connection's
    // without one); nothing otherwise.
    Link* findLink(std::uint32_t id, std::optional<ConnectionId> connection);
    // A call of a link's that another link's lock keeps out: what it gets,
    // a wait where it asks to wait for the lock (up to its lock_timeout),
    // then error 11 with more after it; nothing when it may go on.
    struct LockWait
    {
        const RpcCall& call;
        std::uint32_t flags;
        std::uint32_t lockTimeout;
        bool waitedLongEnough;
    };
    std::optional<RpcOutcome> lockedOut(const Link& link, const LockWait& wait,
                                        std::string_view more = {});
    // A call whose arguments begin with a link, its flags and lock_timeout
    // (and io_timeout where it has one): the link it may go on with, or what
    // it gets instead (garbage, error 4 or the lock's outcome, with more
    // after the error).
    std::variant<Link*, RpcOutcome> grantedLink(const CoreCall& core, bool withIoTimeout,
                                                std::string_view more = {});
    // A call whose argument is a link alone: the link, or what it gets
    // instead (garbage, error 4).
    std::variant<Link*, RpcOutcome> namedLink(const RpcCall& call,
                                              std::optional<ConnectionId> connection);
    void tellConnections();
    // The answers the link's conversation has ready, onto its output.
    void collect(Link& link);
    void newConversation(Link& link);
    void destroy(std::uint32_t id);

    RpcOutcome createLink(const CoreCall& core);
    RpcOutcome write(const CoreCall& core);
    RpcOutcome read(const CoreCall& core);
    RpcOutcome readStatusByte(const CoreCall& core);
    RpcOutcome generic(const CoreCall& core, bool clear);
    RpcOutcome lock(const CoreCall& core);
    RpcOutcome unlock(const CoreCall& core);
    RpcOutcome destroyLink(const CoreCall& core);

    ConversationFactory m_conversations;
    std::size_t m_mostLinks;
    std::uint16_t m_abortPort = 0;
    std::function<void()> m_linkMade;
    std::map<std::uint32_t, std::unique_ptr<Link>> m_links;
    std::uint32_t m_nextLink = 1;
    std::optional<std::uint32_t> m_lockHolder;
    std::map<ConnectionId, std::function<void()>> m_connections;
    ConnectionId m_nextConnection = 1;
};

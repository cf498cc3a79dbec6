#pragma once

#include "Rpcbind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What registering with rpcbind needs of the world, each exchange bounded
// in time by whoever provides it.
class RpcbindPeer
{
public:
    virtual ~RpcbindPeer() = default;

    enum class Answer
    {
        Replied,
        Silent, // sent, with no reply in time (rpcbind stopped or stuck)
        Unsent, // not sent: nothing listens on its socket, or given up
    };
    // rpcbind's reply to a call (a message, sent as a record).
    virtual Answer ask(const std::string& call, std::string& reply) = 0;

    enum class Probe
    {
        Replied,
        Silent,  // connected, but no reply in time
        Refused, // nothing listens there
    };
    // A program's reply to a call sent to a TCP universal address of the
    // netid (reply empty where the connection closed without one).
    virtual Probe probe(const Rpcbind::Mapping& where, const std::string& call,
                        std::string& reply) = 0;
};

// One program's version registered with rpcbind over TCP: a mapping another
// program that is alive holds is left alone; one whose program has ended is
// replaced where rpcbind lets this user remove it. Remembers whether it
// holds one, so that it takes back its own and removes nothing else.
class RpcbindRegistration
{
public:
    RpcbindRegistration(std::uint32_t program, std::uint32_t version)
        : m_program(program), m_version(version)
    {
    }

    struct Outcome
    {
        enum class Kind
        {
            Registered,
            Unregistered,
            // Another live program's mapping, in held.
            HeldByAnother,
            // A mapping whose program has ended, in held, which rpcbind
            // does not let this user remove (another user's).
            StaleOfAnotherUser,
            Silent,  // rpcbind did not answer in time
            Absent,  // no rpcbind listens
            Refused, // rpcbind refused the mapping
        };
        Kind kind;
        Rpcbind::Mapping held = {};
    };
    // The program's version mapped to this TCP address.
    Outcome registerAt(RpcbindPeer& peer, const Rpcbind::TcpAddress& address);
    // Its mapping gone, if it holds one.
    Outcome unregister(RpcbindPeer& peer);
    // Whether it holds a mapping (or one may yet be made: a SET unanswered).
    bool holds() const { return m_holds; }

private:
    // Outcome's kind for a peer's answer that is no reply.
    static Outcome::Kind noReply(RpcbindPeer::Answer answer);
    // rpcbind's mappings of the program's version, or why not.
    std::optional<Outcome::Kind> mappingsOfOthers(RpcbindPeer& peer,
                                                  std::vector<Rpcbind::Mapping>& mappings);
    // Whether a program still answers where a mapping says.
    bool alive(RpcbindPeer& peer, const Rpcbind::Mapping& mapping);
    // SET or UNSET: whether done, or why there was no reply.
    std::optional<bool> done(RpcbindPeer& peer, const std::string& call, std::uint32_t xid,
                             Outcome::Kind& silence);

    std::uint32_t m_program;
    std::uint32_t m_version;
    std::uint32_t m_xid = 1;
    bool m_holds = false;
};

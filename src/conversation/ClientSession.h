#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One client's protocol as a server drives it: bytes in, replies out. The
// session frames its own input (text lines, records) and keeps its own bounds.
class ClientSession
{
public:
    virtual ~ClientSession() = default;

    // What feed() did.
    struct Fed
    {
        // Of the bytes offered, how many the session took: the rest are
        // offered again, with what follows them.
        std::size_t taken = 0;
        // The client asked to end the connection, or is to be dropped.
        bool closing = false;
    };
    // The bytes that have come and are not yet taken, split anywhere (none
    // when the session is only asked again): it takes what it can use now,
    // as much as one request at most, so that the server sees what is
    // queued for the client after each; the replies ready so far are added
    // to replies.
    virtual Fed feed(std::string_view bytes, std::string& replies) = 0;
    // Whether more of the client's bytes are worth feeding now: not while
    // a command waits for the line.
    virtual bool wantsInput() const = 0;
    // When the session is to be fed again (with nothing) even if nothing
    // came, if it waits for a time: a call's timeout.
    virtual std::optional<std::chrono::steady_clock::time_point> wakeAt() const
    {
        return std::nullopt;
    }
    // Whether the connection reads on while the session waits, so that a
    // client that hangs up meanwhile ends its session at once: what comes
    // is held, up to the connection's buffer, and fed once the wait is
    // over. Otherwise the client's bytes wait with the system.
    virtual bool readsWhileWaiting() const { return false; }
    // How a newcomer may treat the connection when the server is full.
    enum class Place
    {
        // Given up while the client waits for nothing, the longest idle
        // first.
        HeldWhileWaiting,
        // Given up even while the client waits, once no idle client is
        // left: a wait as long as any client asks may not keep newcomers
        // out.
        GivenUpWhenNeeded,
        // Never given up: the connection holds what others wait for.
        Kept,
    };
    virtual Place place() const { return Place::HeldWhileWaiting; }
};

// The session of a new client, told how to say that an answer that waited
// is ready.
using SessionFactory =
    std::function<std::unique_ptr<ClientSession>(std::function<void()> answerReady)>;

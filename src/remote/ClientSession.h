#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One client's protocol as a server drives it: bytes in, replies out.
class ClientSession
{
public:
    virtual ~ClientSession() = default;

    // The bytes as they arrive, split anywhere; the replies ready so far
    // are added to replies. True once the client asked to end the
    // connection.
    virtual bool feed(std::string_view bytes, std::string& replies) = 0;
    // Whether more of the client's bytes are worth feeding now: not while
    // a command waits for the line.
    virtual bool wantsInput() const = 0;
    // When the session is to be fed again (with nothing) even if nothing
    // came, if it waits for a time: a call's timeout.
    virtual std::optional<std::chrono::steady_clock::time_point> wakeAt() const
    {
        return std::nullopt;
    }
};

// The session of a new client, told how to say that an answer that waited
// is ready.
using SessionFactory =
    std::function<std::unique_ptr<ClientSession>(std::function<void()> answerReady)>;

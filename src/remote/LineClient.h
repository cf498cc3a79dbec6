#pragma once

#include "ClientSession.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

// What a session of lines is fed at once: up to and with the first newline
// that came. Its session takes bytes split anywhere, so a line that goes on
// without a newline is fed in pieces of kLongestLineFeed.
inline constexpr std::size_t kLongestLineFeed = 1024;
inline std::string_view lineToFeed(std::string_view bytes)
{
    const std::size_t newline = bytes.find('\n');
    return bytes.substr(0, std::min(newline == std::string_view::npos ? bytes.size() : newline + 1,
                                    kLongestLineFeed));
}

// The session of a line protocol (rigctl's) as its server drives it: fed a
// line at a time, so that what is queued for the client is checked after
// every reply.
template <typename Session> class LineClient final : public ClientSession
{
public:
    template <typename Target>
    LineClient(Target& target, std::function<void()> answerReady)
        : m_session(target, std::move(answerReady))
    {
    }

    Fed feed(std::string_view bytes, std::string& replies) override
    {
        const std::string_view line = lineToFeed(bytes);
        // The session says when its client asked to end.
        return {line.size(), m_session.feed(line, replies)};
    }
    bool wantsInput() const override { return m_session.wantsInput(); }

private:
    Session m_session;
};

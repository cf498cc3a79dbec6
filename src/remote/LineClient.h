#pragma once

#include "ClientSession.h"

#include <algorithm>
#include <type_traits>
#include <utility>

// The session of a line protocol (rigctl's, SCPI's) as its server drives
// it: fed a line at a time, so that what is queued for the client is
// checked after every reply. The protocol's own session takes bytes split
// anywhere, so a line that goes on without a newline is fed in pieces of
// kLongestFeed.
template <typename Session> class LineClient final : public ClientSession
{
public:
    static constexpr std::size_t kLongestFeed = 1024;

    template <typename Target>
    LineClient(Target& target, std::function<void()> answerReady)
        : m_session(target, std::move(answerReady))
    {
    }

    Fed feed(std::string_view bytes, std::string& replies) override
    {
        const std::size_t newline = bytes.find('\n');
        const std::string_view line =
            bytes.substr(0, std::min(newline == std::string_view::npos ? bytes.size() : newline + 1,
                                     kLongestFeed));
        // rigctl's session says when its client asked to end; SCPI has no
        // such command.
        if constexpr (std::is_void_v<decltype(m_session.feed(line, replies))>) {
            m_session.feed(line, replies);
            return {line.size(), false};
        } else {
            return {line.size(), m_session.feed(line, replies)};
        }
    }
    bool wantsInput() const override { return m_session.wantsInput(); }

private:
    Session m_session;
};

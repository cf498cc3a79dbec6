#pragma once

#include "ClientSession.h"
#include "Conversation.h"
#include "LineClient.h"

#include <memory>

// A conversation with the instrument over a stream of its own (the raw
// SCPI socket), as its server drives it: fed a line at a time, as a line
// protocol's session is, so that what is queued for the client is checked
// after every reply. A stream marks no message's end: the conversation's
// own terminator ends each.
class StreamConversation final : public ClientSession
{
public:
    explicit StreamConversation(std::unique_ptr<Conversation> conversation)
        : m_conversation(std::move(conversation))
    {
    }

    Fed feed(std::string_view bytes, std::string& replies) override
    {
        const std::string_view line = lineToFeed(bytes);
        m_conversation->feed(line, false, replies);
        return {line.size(), false};
    }
    bool wantsInput() const override { return m_conversation->wantsInput(); }

private:
    std::unique_ptr<Conversation> m_conversation;
};

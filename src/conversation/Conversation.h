#pragma once

#include "ClientSession.h"
#include "TextLineFeed.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// One client's conversation with the instrument, whatever carries it and
// whatever dialect it is in: the bytes of its messages in, its answers out.
// The conversation frames its own messages; a transport that marks where a
// message ends says so as well, and appends nothing for it. On a stream of
// its own (the raw socket), which marks no message's end, the conversation
// is the client's session itself.
class Conversation : public ClientSession
{
public:
    // On a stream of its own: fed a text line at a time, as a text line protocol's
    // session is, so that what is queued for the client is checked after
    // every reply; the conversation's own terminator ends each message.
    Fed feed(std::string_view bytes, std::string& answers) override
    {
        const std::string_view textLine = textLineToFeed(bytes);
        feed(textLine, false, answers);
        return {textLine.size(), false};
    }

    // The client's bytes as they arrive, split anywhere; messageEnds: the
    // transport says the message ends after them, whatever they end with.
    // The answers ready so far are added to answers. Fed nothing, it only
    // collects what has come since.
    virtual void feed(std::string_view bytes, bool messageEnds, std::string& answers) = 0;

    // For a transport that keeps the answers until they are read and reads
    // the status beside the conversation: the status byte,
    // messageAvailable as the transport knows it.
    virtual std::uint8_t statusByte(bool messageAvailable) const = 0;
    // The transport dropped answers the client had not read, for a new
    // message that came first (IEEE 488.2's Query INTERRUPTED).
    virtual void unreadAnswersDropped() = 0;
};

// A new client's conversation, told how to say that an answer that waited
// is ready (feed it nothing to collect it).
using ConversationFactory =
    std::function<std::unique_ptr<Conversation>(std::function<void()> answerReady)>;

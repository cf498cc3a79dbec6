/*
 * Turns one client's bytes into commands and collects the replies in the order of those commands.
 * Both feed() forms go through run(), which adds the bytes to m_input, lets process() cut out text
 * lines and execute them, then hands over and empties m_replies. Answers that cannot go out yet
 * stay in m_pendingSets until fill() releases them.
 */
#include "RigctlSession.h"

#include "RigctlCall.h"
#include "TextLineFeed.h"

#include <utility>

RigctlSession::RigctlSession(RigctlTarget& target, std::function<void()> answerReady)
    : m_target(target), m_answerReady(std::move(answerReady))
{
}

RigctlSession::~RigctlSession()
{
    *m_alive = false;
}

RigctlSession::Output RigctlSession::feed(std::string_view bytes)
{
    Output output;
    output.close = run(bytes, output.replies);
    return output;
}

ClientSession::Fed RigctlSession::feed(std::string_view bytes, std::string& replies)
{
    const std::string_view textLine = textLineToFeed(bytes);
    return {textLine.size(), run(textLine, replies)};
}

bool RigctlSession::run(std::string_view bytes, std::string& replies)
{
    m_input += bytes;
    process();
    replies += m_replies;
    m_replies.clear();
    return m_close;
}

void RigctlSession::process()
{
    m_processing = true;
    m_blocked = false;
    while (!m_close) {
        if (m_at < m_textLine.size()) {
            // The rest of the text line stays in m_textLine, so a later process() call takes it up
            // again once the earlier sets are answered.
            if (waitingForLine() && !nextIsSet()) {
                m_blocked = true;
                break;
            }
            executeNext();
            continue;
        }
        const std::size_t end = m_input.find('\n');
        if (end == std::string::npos) {
            if (m_discarding) {
                m_input.clear();
            } else if (m_input.size() > kLongestTextLine) {
                // Refused before its newline arrives, so that m_input cannot grow without bound;
                // what follows is dropped up to that newline.
                answerInTurn("RPRT " + std::to_string(RigError::kProtocol) + "\n");
                m_input.clear();
                m_discarding = true;
            }
            break;
        }
        m_textLine = m_input.substr(0, end);
        m_at = 0;
        m_input.erase(0, end + 1);
        // The tail of a text line already refused: dropped without a second answer.
        if (std::exchange(m_discarding, false)) {
            m_textLine.clear();
        } else if (m_textLine.size() > kLongestTextLine) {
            answerInTurn("RPRT " + std::to_string(RigError::kProtocol) + "\n");
            m_textLine.clear();
        }
    }
    m_processing = false;
}

void RigctlSession::answerInTurn(std::string reply)
{
    // Behind the sets still waiting for the line: a set refused at once
    // (an argument that cannot be read) is answered after them.
    if (waitingForLine()) {
        m_pendingSets.emplace_back(m_nextSlot++, std::move(reply));
        return;
    }
    m_replies += reply;
}

void RigctlSession::fill(std::uint64_t slot, std::string reply)
{
    for (auto& [pending, text] : m_pendingSets) {
        if (pending == slot) {
            text = std::move(reply);
        }
    }
    // Only the front may leave: if slot 4 is answered before slot 3, its text stays here until
    // slot 3 has one.
    while (!m_pendingSets.empty() && m_pendingSets.front().second) {
        m_replies += *m_pendingSets.front().second;
        m_pendingSets.pop_front();
    }
}

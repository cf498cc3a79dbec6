#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class RigctlTarget;

// One client's conversation in Hamlib's rigctld protocol: bytes in, replies
// out. Every line gets a reply, a command this program does not implement
// included (RPRT -11), so that no client waits for a timeout. A set is
// answered once the synthesizer's line has taken it; the lines after it wait
// their turn, so that replies keep the order of the commands.
class RigctlSession
{
public:
    // A longer line is refused (RPRT -8) and dropped.
    static constexpr std::size_t kLongestLine = 1024;

    // answerReady: a set's answer has come after feed() returned; feed()
    // again (with nothing new) to collect it and what follows.
    explicit RigctlSession(RigctlTarget& target, std::function<void()> answerReady = {});
    ~RigctlSession();
    RigctlSession(const RigctlSession&) = delete;
    RigctlSession& operator=(const RigctlSession&) = delete;

    struct Output
    {
        std::string replies;
        bool close = false; // the client said q
    };
    // The bytes as they arrive, split anywhere; the replies ready so far.
    Output feed(std::string_view bytes);

    // A set is waiting for the line; what arrives meanwhile waits too.
    bool waitingForLine() const { return m_waitingForLine; }

private:
    void handleLine(std::string_view line);
    void process();

    RigctlTarget& m_target;
    std::function<void()> m_answerReady;
    std::string m_input;
    std::string m_replies;
    bool m_close = false;
    bool m_discarding = false; // inside an overlong line
    bool m_waitingForLine = false;
    bool m_processing = false;
    // Answers that come after the session is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

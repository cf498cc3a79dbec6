#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class RigctlTarget;

// One client's conversation in Hamlib's rigctld protocol: bytes in, replies
// out. Every line gets a reply, a command this program does not implement
// included (RPRT -11), so that no client waits for a timeout.
class RigctlSession
{
public:
    // A longer line is refused (RPRT -8) and dropped.
    static constexpr std::size_t kLongestLine = 1024;

    explicit RigctlSession(RigctlTarget& target);

    struct Output
    {
        std::string replies;
        bool close = false; // the client said q
    };
    // The bytes as they arrive, split anywhere.
    Output feed(std::string_view bytes);

    // One line without its end.
    Output handleLine(std::string_view line);

private:
    RigctlTarget& m_target;
    std::string m_line;
    bool m_discarding = false; // inside an overlong line
};

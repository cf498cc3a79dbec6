#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Splits what a generator sends into its reply lines, however the bytes are
// split across reads: each line ends at LF, a CR before it dropped (the JDS
// ends its replies with CR LF, FeelTech with LF alone). A line is bounded:
// beyond kLongestLine its bytes are dropped and the line is told overlong.
class ReplyLines
{
public:
    // Longer than any reply of either family ("FY6900H-100M",
    // ":r13=000080000000,0.") by far.
    static constexpr std::size_t kLongestLine = 64;

    struct Line
    {
        std::string text; // without its end, at most kLongestLine bytes
        bool overlong = false;
    };

    // The lines these bytes complete, in line order.
    std::vector<Line> feed(std::string_view bytes);

    // Bytes of a line not yet ended.
    std::size_t pending() const { return m_line.text.size(); }
    // Forgets a line begun: what came before a command is no reply to it.
    void clear() { m_line = {}; }

private:
    Line m_line;
};

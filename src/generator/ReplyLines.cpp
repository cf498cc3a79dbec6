/*
 * Gathers bytes in m_line across calls, so a reply cut between two reads comes out whole once its
 * LF arrives.
 */
#include "ReplyLines.h"

#include <utility>

std::vector<ReplyLines::Line> ReplyLines::feed(std::string_view bytes)
{
    std::vector<Line> lines;
    for (const char byte : bytes) {
        if (byte != '\n') {
            if (m_line.text.size() < kLongestLine) {
                m_line.text += byte;
            } else {
                m_line.overlong = true;
            }
            continue;
        }
        // An overlong line keeps a CR at its end: bytes were dropped after it, so it need not be
        // the one before the LF.
        if (!m_line.text.empty() && m_line.text.back() == '\r' && !m_line.overlong) {
            m_line.text.pop_back();
        }
        lines.push_back(std::exchange(m_line, {}));
    }
    return lines;
}

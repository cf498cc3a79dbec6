#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What has arrived from the line and not yet been taken, bounded. Bytes that
// find it full are dropped, so that what it holds is always what came first,
// in order of arrival: the front of a reply, never a tail spliced onto it.
// Overflowing is told once until the buffer is next taken from or emptied,
// so that a line nobody reads (the DDS sends nothing anyone waits for) says
// so once, however much more it sends.
class ReceiveBuffer
{
public:
    // The communications control's default: far more than any reply of the
    // instruments on a line, and the most a device that is never read from
    // makes the program keep.
    static constexpr std::size_t kSize = 1024;

    struct Kept
    {
        bool any = false;        // some of the bytes were kept
        bool overflowed = false; // some were dropped, the first since last taken from
    };
    Kept keep(std::string_view bytes);

    // Everything kept, in order of arrival; the buffer is then empty.
    std::string take();
    void clear();
    std::size_t count() const { return m_bytes.size(); }
    // Whether it holds threshold bytes or more, as RThreshold asks for the
    // receive event: a threshold of 0 asks for none.
    bool reaches(int threshold) const
    {
        return threshold > 0 && m_bytes.size() >= static_cast<std::size_t>(threshold);
    }

private:
    std::string m_bytes;
    bool m_overflowTold = false;
};

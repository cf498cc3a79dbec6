#pragma once

#include "FrequencyFrame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

// Finds whole frames in the bytes that arrive on a line, however the
// bytes are split across reads. Bytes that belong to no frame are counted and
// skipped, and the search goes on from the next byte, so garbage is never
// taken for a frequency and a frame right after it is still found.
class FrameScanner
{
public:
    struct Frame
    {
        std::int32_t frequencyHz;
        FrequencyFrame bytes;
    };
    struct IgnoredBytes
    {
        std::size_t count;
    };
    using Found = std::variant<Frame, IgnoredBytes>;

    // What the new bytes complete, in line order.
    std::vector<Found> feed(std::string_view bytes);

    // Bytes held as the possible start of a frame.
    std::size_t pending() const { return m_held.size(); }

private:
    void skipOne(std::vector<Found>& found);

    std::vector<std::uint8_t> m_held;
};

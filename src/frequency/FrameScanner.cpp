/*
 * Sorts arriving bytes into frames and ignored runs by keeping in m_held, from call to call, only
 * bytes that match the beginning of a frame, and dropping from the front as soon as a byte breaks
 * the match.
 */
#include "FrameScanner.h"

#include <algorithm>

namespace {

// Whether held can still grow into a frame: the header, then nibbles.
bool couldStartFrame(const std::vector<std::uint8_t>& held)
{
    static const FrequencyFrame header = encodeFrame(0)->frame;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const bool fits = i < 2 ? held[i] == header[i] : held[i] <= 0x0F;
        if (!fits) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<FrameScanner::Found> FrameScanner::feed(std::string_view bytes)
{
    std::vector<Found> found;
    for (const char byte : bytes) {
        m_held.push_back(static_cast<std::uint8_t>(byte));
        while (!m_held.empty() && !couldStartFrame(m_held)) {
            skipOne(found);
        }
        if (m_held.size() == std::tuple_size_v<FrequencyFrame>) {
            FrequencyFrame frame{};
            std::copy(m_held.begin(), m_held.end(), frame.begin());
            m_held.clear();
            // decodeFrame gives a value here: the loop above has left the two header bytes and six
            // values of at most 0F, which is all it asks for.
            found.push_back(Frame{*decodeFrame(frame), frame});
        }
    }
    return found;
}

void FrameScanner::skipOne(std::vector<Found>& found)
{
    m_held.erase(m_held.begin());
    if (!found.empty()) {
        if (auto* ignored = std::get_if<IgnoredBytes>(&found.back())) {
            ++ignored->count;
            return;
        }
    }
    found.push_back(IgnoredBytes{1});
}

/*
 * Turns stream bytes into ONC RPC records, and messages into marked records. take() reads a mark,
 * startFragment() checks it against the bound and sets what is due, and the fragment's bytes then
 * join m_record until the last fragment ends. The caller must collect that record with next()
 * before take() accepts more.
 */
#include "RecordMarking.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kLastFragment = 0x8000'0000;
constexpr int kMarkBytes = 4;

} // namespace

void RecordReader::startFragment()
{
    // A mark of 0x80000005 gives a last fragment of 5 bytes; 0x00000005 gives 5 bytes with another
    // fragment to follow.
    const std::size_t length = m_mark & ~kLastFragment;
    m_lastFragment = (m_mark & kLastFragment) != 0;
    m_mark = 0;
    m_markBytes = 0;
    // The marks count too: empty fragments may not pile up either.
    if (kMarkBytes + length > m_longest - m_recordBytes) {
        m_broken = true;
        return;
    }
    // The check above holds m_recordBytes at or below m_longest, so its subtraction cannot wrap.
    m_recordBytes += kMarkBytes + length;
    m_due = length;
}

std::size_t RecordReader::take(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size() && !m_whole && !m_broken) {
        if (m_due > 0) {
            const std::size_t piece = std::min(m_due, bytes.size() - at);
            m_record.append(bytes.substr(at, piece));
            at += piece;
            m_due -= piece;
        } else if (m_markBytes == 0 && bytes.size() - at >= kMarkBytes) {
            // A whole mark at once, as it mostly comes.
            for (int i = 0; i < kMarkBytes; ++i) {
                m_mark = m_mark << 8 | static_cast<unsigned char>(bytes[at++]);
            }
            startFragment();
        } else {
            m_mark = m_mark << 8 | static_cast<unsigned char>(bytes[at++]);
            if (++m_markBytes < kMarkBytes) {
                continue;
            }
            startFragment();
        }
        // An empty last fragment ends the record here too, since it leaves nothing due.
        m_whole = !m_broken && m_due == 0 && m_lastFragment;
    }
    return at;
}

bool RecordReader::next(std::string& record)
{
    if (!m_whole) {
        return false;
    }
    record.swap(m_record);
    m_record.clear();
    m_recordBytes = 0;
    m_lastFragment = false;
    m_whole = false;
    return true;
}

std::string markedRecord(std::string_view message)
{
    std::string record;
    appendMarkedRecord(record, message);
    return record;
}

void appendMarkedRecord(std::string& out, std::string_view message)
{
    // The message must be shorter than 2^31 bytes, or its length would run into the flag bit.
    const auto mark = static_cast<std::uint32_t>(message.size()) | kLastFragment;
    const char markBytes[kMarkBytes] = {
        static_cast<char>(mark >> 24), static_cast<char>(mark >> 16 & 0xff),
        static_cast<char>(mark >> 8 & 0xff), static_cast<char>(mark & 0xff)};
    out.reserve(out.size() + kMarkBytes + message.size());
    out.append(markBytes, kMarkBytes);
    out.append(message);
}

/*
 * Splits a TCP byte stream into RPC records and marks outgoing ones. Bytes gather in one buffer,
 * and a walk over its marks finds where the first record ends; feed, intact and next all rest on
 * it. Taking a record cuts it from the front, so the walk starts at a mark.
 */
#include "RecordMarking.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kLastFragment = 0x8000'0000;

std::uint32_t markAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t mark = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        mark = mark << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return mark;
}

} // namespace

std::optional<std::size_t> RecordReader::firstRecordEnd() const
{
    std::size_t at = 0;
    while (at + 4 <= m_input.size()) {
        const std::uint32_t mark = markAt(m_input, at);
        // Each earlier fragment passed the bound check, so at never exceeds m_longest and the
        // subtraction below cannot wrap.
        const std::size_t fragment = mark & ~kLastFragment;
        // The marks count too: empty fragments may not pile up either.
        if (4 + fragment > m_longest - at) {
            return std::nullopt;
        }
        if (m_input.size() - (at + 4) < fragment) {
            return 0;
        }
        at += 4 + fragment;
        if (mark & kLastFragment) {
            return at;
        }
    }
    return 0;
}

bool RecordReader::feed(std::string_view bytes)
{
    m_input.append(bytes);
    return intact();
}

bool RecordReader::intact() const
{
    return firstRecordEnd().has_value();
}

bool RecordReader::next(std::string& record)
{
    const std::optional<std::size_t> end = firstRecordEnd();
    // A broken bound and an unfinished record both give false here; intact() tells them apart.
    if (!end || *end == 0) {
        return false;
    }
    record.clear();
    for (std::size_t at = 0; at < *end;) {
        const std::size_t fragment = markAt(m_input, at) & ~kLastFragment;
        record.append(m_input, at + 4, fragment);
        at += 4 + fragment;
    }
    m_input.erase(0, *end);
    return true;
}

std::string markedRecord(std::string_view message)
{
    std::string record;
    record.reserve(4 + message.size());
    // A 5-byte message gets the mark bytes 80 00 00 05, high byte first.
    const auto mark = static_cast<std::uint32_t>(message.size()) | kLastFragment;
    for (int shift = 24; shift >= 0; shift -= 8) {
        record += static_cast<char>(mark >> shift & 0xff);
    }
    record.append(message);
    return record;
}

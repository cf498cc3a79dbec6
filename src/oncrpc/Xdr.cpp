/*
 * Reads and writes XDR items over bytes the caller owns. The reader cuts each item off the front
 * of m_rest, and the first failure clears m_ok for good, so a caller may read several items and
 * check once at the end. The writer appends to the caller's string.
 */
#include "Xdr.h"

namespace {

std::size_t padded(std::size_t length)
{
    // Rounds up to a multiple of four: 5 gives 8 & ~3 = 8, while 4 gives 7 & ~3 = 4.
    return (length + 3) & ~std::size_t{3};
}

} // namespace

std::optional<std::string_view> XdrReader::take(std::size_t count)
{
    if (!m_ok || count > m_rest.size()) {
        m_ok = false;
        return std::nullopt;
    }
    const std::string_view taken = m_rest.substr(0, count);
    m_rest.remove_prefix(count);
    return taken;
}

std::optional<std::uint32_t> XdrReader::word()
{
    if (!m_ok || m_rest.size() < 4) {
        m_ok = false;
        return std::nullopt;
    }
    const auto byte = [this](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(m_rest[at]));
    };
    const std::uint32_t value = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    m_rest.remove_prefix(4);
    return value;
}

std::optional<std::int32_t> XdrReader::signedWord()
{
    const auto value = word();
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<bool> XdrReader::boolean()
{
    const auto value = word();
    // A word above 1 fails the reader for good, though its four bytes are already taken.
    if (!value || *value > 1) {
        m_ok = false;
        return std::nullopt;
    }
    return *value == 1;
}

std::optional<std::string_view> XdrReader::opaque(std::size_t longest)
{
    const auto length = word();
    // The padding must have come too: a length of 5 needs 8 bytes left. With that checked here,
    // take cannot fail, so its result is used without a test.
    if (!length || *length > longest || padded(*length) > m_rest.size()) {
        m_ok = false;
        return std::nullopt;
    }
    const auto bytes = take(padded(*length));
    return bytes->substr(0, *length);
}

XdrWriter& XdrWriter::word(std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    m_out.append(bytes, 4);
    return *this;
}

XdrWriter& XdrWriter::opaque(std::string_view bytes)
{
    word(static_cast<std::uint32_t>(bytes.size()));
    // One growth for the data and its padding, which comes zeroed.
    const std::size_t at = m_out.size();
    m_out.resize(at + padded(bytes.size()));
    bytes.copy(m_out.data() + at, bytes.size());
    return *this;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// XDR (RFC 4506) as ONC RPC carries it: big-endian 32-bit words, opaque
// data padded to a multiple of four.
//
// Reads what a peer sent, which is untrusted: every length is checked
// against what came, and a read past the end fails, as do all after it.
class XdrReader
{
public:
    explicit XdrReader(std::string_view bytes) : m_rest(bytes) {}
    // It reads the bytes where they are: never those of a temporary.
    explicit XdrReader(std::string&&) = delete;

    std::optional<std::uint32_t> word();
    std::optional<std::int32_t> signedWord();
    std::optional<bool> boolean();
    // Variable-length opaque data or a string of at most longest bytes.
    std::optional<std::string_view> opaque(std::size_t longest);
    // Whether every read so far was whole.
    bool ok() const { return m_ok; }
    std::size_t remaining() const { return m_rest.size(); }

private:
    std::optional<std::string_view> take(std::size_t count);

    std::string_view m_rest;
    bool m_ok = true;
};

// Writes XDR onto the end of a string.
class XdrWriter
{
public:
    explicit XdrWriter(std::string& out) : m_out(out) {}

    XdrWriter& word(std::uint32_t value);
    XdrWriter& opaque(std::string_view bytes);

private:
    std::string& m_out;
};

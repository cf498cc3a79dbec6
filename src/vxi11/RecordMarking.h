#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// ONC RPC over TCP (RFC 5531, section 11): each message is a record of
// fragments, each behind a 32-bit mark whose high bit says it is the last
// and whose low 31 bits give its length.
//
// Gathers the records of a stream split anywhere. A record may not grow
// past its bound: a mark is checked as soon as it has come, and what it
// promises is held only as far as the bytes that come, so that a mark of
// 2 GB costs nothing.
class RecordReader
{
public:
    // longestRecord: the bytes of a record at most, its marks included.
    explicit RecordReader(std::size_t longestRecord) : m_longest(longestRecord) {}

    // Takes bytes as they arrive. False once the stream has broken the
    // bound: the connection is to be dropped.
    bool feed(std::string_view bytes);
    // The next whole record into record (its room kept from one to the
    // next), if one has come.
    bool next(std::string& record);
    // Whether what has come keeps to the bound so far (a record after the
    // one taken may break it).
    bool intact() const;
    // Whether part of a record has come.
    bool midRecord() const { return !m_input.empty(); }

private:
    // Walks the marks of what has come: the length of the first whole
    // record's bytes (marks included), 0 if it has not all come, nothing
    // if it breaks the bound.
    std::optional<std::size_t> firstRecordEnd() const;

    std::size_t m_longest;
    std::string m_input;
};

// A message as one record of one fragment.
std::string markedRecord(std::string_view message);

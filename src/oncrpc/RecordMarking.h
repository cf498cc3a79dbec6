#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ONC RPC over TCP (RFC 5531, section 11): each message is a record of
// fragments, each behind a 32-bit mark whose high bit says it is the last
// and whose low 31 bits give its length.
//
// Gathers the records of a stream split anywhere, as a non-blocking record
// stream does: it keeps its place (the mark being read, what is still due
// of the fragment, the record so far), so that each byte is looked at once
// and a record of one-byte fragments costs about what one fragment of the
// same bytes does. A record may not grow past its bound: a mark is checked
// as soon as it has come, and what it promises is held only as far as the
// bytes that come, so that a mark of 2 GB costs nothing.
class RecordReader
{
public:
    // longestRecord: the bytes of a record at most, its marks included.
    explicit RecordReader(std::size_t longestRecord) : m_longest(longestRecord) {}

    // Takes bytes as they arrive, up to the end of the next whole record:
    // how many it took. It takes none while it holds a whole record that
    // next() has not given, nor once the stream has broken the bound.
    std::size_t take(std::string_view bytes);
    // The whole record, if one has come, into record; what record held
    // makes room for the next.
    bool next(std::string& record);
    // Whether the stream broke the bound: the connection is to be dropped.
    bool broken() const { return m_broken; }
    // Whether part of a record, not yet whole, has come.
    bool midRecord() const { return !m_whole && (m_markBytes > 0 || m_recordBytes > 0); }

private:
    // The mark has come whole: the fragment it starts.
    void startFragment();

    std::size_t m_longest;
    // The mark being read, and how many of its bytes have come.
    std::uint32_t m_mark = 0;
    int m_markBytes = 0;
    // Of the fragment being read: its bytes still due, and whether it is
    // the record's last.
    std::size_t m_due = 0;
    bool m_lastFragment = false;
    // The record's bytes so far, marks included, and its message.
    std::size_t m_recordBytes = 0;
    std::string m_record;
    bool m_whole = false;
    bool m_broken = false;
};

// A message as one record of one fragment.
std::string markedRecord(std::string_view message);
// The same record written onto the end of out, which may keep its room
// from one reply to the next.
void appendMarkedRecord(std::string& out, std::string_view message);

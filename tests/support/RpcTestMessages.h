#pragma once

#include "RecordMarking.h"
#include "Xdr.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// ONC RPC as the tests' client writes calls and reads replies: XDR words
// and opaques, calls with AUTH_NONE, a reply read field by field, and the
// whole records of a stream.
inline std::string words(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    XdrWriter writer(out);
    for (const std::uint32_t value : values) {
        writer.word(value);
    }
    return out;
}

inline std::string withOpaque(std::string head, std::string_view bytes)
{
    XdrWriter(head).opaque(bytes);
    return head;
}

inline std::string callMessage(std::uint32_t xid, std::uint32_t program, std::uint32_t version,
                               std::uint32_t procedure, std::string_view arguments)
{
    // CALL, RPC 2, then AUTH_NONE credentials and verifier.
    std::string message = words({xid, 0, 2, program, version, procedure, 0, 0, 0, 0});
    message.append(arguments);
    return message;
}

// A reply as a client reads it.
struct Reply
{
    std::uint32_t xid = 0;
    std::uint32_t acceptStat = 99;
    std::string results;
    std::string whole;
};

inline Reply readReply(std::string_view message)
{
    XdrReader in(message);
    Reply reply;
    reply.whole = std::string(message);
    reply.xid = in.word().value_or(0);
    in.word(); // REPLY
    if (in.word() != 0u) {
        return reply; // denied
    }
    in.word();
    in.opaque(400);
    reply.acceptStat = in.word().value_or(99);
    reply.results = std::string(message.substr(message.size() - in.remaining()));
    return reply;
}

inline std::vector<std::uint32_t> resultWords(const Reply& reply)
{
    XdrReader in(reply.results);
    std::vector<std::uint32_t> out;
    while (const auto word = in.word()) {
        out.push_back(*word);
    }
    return out;
}

// The whole records of a stream, as a client reads them.
inline std::vector<std::string> recordsIn(std::string_view stream)
{
    RecordReader reader(1 << 20);
    std::vector<std::string> records;
    std::string record;
    while (!stream.empty() && !reader.broken()) {
        stream.remove_prefix(reader.take(stream));
        while (reader.next(record)) {
            records.push_back(record);
        }
    }
    return records;
}

#pragma once

#include "RigctlSession.h"
#include "RigctlTarget.h"

#include <string>
#include <string_view>
#include <vector>

// A reply in either protocol: values with their keys for the extended one,
// and the closing RPRT where the protocol asks for it.
class RigctlReply
{
public:
    // separator: 0 for the plain protocol, else the extended protocol's
    // separator between records.
    explicit RigctlReply(char separator) : m_separator(separator) {}

    bool extended() const { return m_separator != 0; }
    void header(std::string_view longName, const std::vector<std::string_view>& arguments);
    void value(std::string_view key, std::string_view value);
    void raw(std::string_view lines) { m_text += lines; }
    // The reply with its RPRT: always for Answer::Report, and for
    // Answer::Values in the extended protocol or on an error.
    std::string finish(int code, RigctlSession::Answer answer);

private:
    char m_separator;
    std::string m_text;
};

// One command being answered: its reply so far and its arguments (the VFO
// already taken off).
struct RigctlSession::Call
{
    RigctlReply reply;
    std::vector<std::string_view> words;
};

/*
 * Builds one reply's text in the order the calls come: header, then values, then finish, which
 * closes it with the RPRT line where one is due.
 */
#include "RigctlCall.h"

void RigctlReply::header(std::string_view longName, const std::vector<std::string_view>& arguments)
{
    if (!extended()) {
        return;
    }
    m_text += longName;
    m_text += ':';
    for (const std::string_view argument : arguments) {
        m_text += ' ';
        m_text += argument;
    }
    m_text += m_separator;
}

void RigctlReply::value(std::string_view key, std::string_view value)
{
    if (extended()) {
        m_text += key;
        m_text += ": ";
    }
    m_text += value;
    m_text += extended() ? m_separator : '\n';
}

std::string RigctlReply::finish(int code, RigctlSession::Answer answer)
{
    // A plain query that succeeds ends with its values; a failing one still gets its code, as in
    // "RPRT -11".
    if (extended() || code != RigError::kOk || answer == RigctlSession::Answer::Report) {
        m_text += "RPRT " + std::to_string(code) + "\n";
    }
    return m_text;
}

#pragma once

#include "ScpiMessage.h"
#include "ScpiPattern.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ScpiSession;

// One dialect's commands, as a conversation looks a header up in them: a
// row each, its header in SCPI's notation ("[SOURce[1]:]FREQuency"), whether
// it is the query, and what it does. A dialect may name headers outside
// IEEE 488.2's grammar ("IDN-SGLT-PRI"): the reader takes such a special
// header as it stands, in either case, outside the header tree as a common
// command is. A conversation is given the tables it understands, searched
// in order.
class ScpiCommandTable
{
public:
    using Run = std::function<void(ScpiSession&, const ScpiUnit&)>;
    struct Row
    {
        std::string_view header;
        bool query;
        Run run;
        bool special = false;
    };

    // suffixRefusal: what -114 adds for a header that is one of the table's
    // but for its numeric suffixes ("SOUR2:FREQ").
    explicit ScpiCommandTable(std::vector<Row> rows, std::string suffixRefusal = {});

    // What the header names, if it is the table's.
    const Run* find(const std::vector<std::string>& mnemonics, bool query) const;
    // Whether a header the reader found outside the grammar is one of the
    // table's special headers.
    bool isSpecialHeader(std::string_view header) const;
    const std::string& suffixRefusal() const { return m_suffixRefusal; }

private:
    struct Command
    {
        ScpiPattern pattern;
        bool query;
        Run run;
    };

    std::vector<Command> m_commands;
    // The rows by the letter their headers may begin with: a header is
    // matched against the few rows it may be, in the table's order.
    std::array<std::vector<std::size_t>, 256> m_rowsBeginningWith;
    std::vector<ScpiPattern> m_specialHeaders;
    std::string m_suffixRefusal;
};

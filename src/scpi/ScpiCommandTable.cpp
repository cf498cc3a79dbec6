/*
 * Finds the action that belongs to a command header. The constructor turns each row into a pattern
 * and files its index under the letters the header may begin with; find() then tries just the rows
 * filed under the first letter it is given.
 */
#include "ScpiCommandTable.h"

ScpiCommandTable::ScpiCommandTable(std::vector<Row> rows, std::string suffixRefusal)
    : m_suffixRefusal(std::move(suffixRefusal))
{
    m_commands.reserve(rows.size());
    for (Row& row : rows) {
        const ScpiPattern& pattern =
            m_commands.emplace_back(Command{ScpiPattern(row.header), row.query, std::move(row.run)})
                .pattern;
        // An optional first node files a row more than once: "[SOURce[1]:]FREQuency" may begin
        // with S or F.
        for (const char letter : pattern.firstLetters()) {
            m_rowsBeginningWith[static_cast<unsigned char>(letter)].push_back(m_commands.size() -
                                                                              1);
        }
        if (row.special) {
            m_specialHeaders.push_back(pattern);
        }
    }
}

const ScpiCommandTable::Run* ScpiCommandTable::find(const std::vector<std::string>& mnemonics,
                                                    bool query) const
{
    const unsigned char first =
        mnemonics.empty() || mnemonics[0].empty() ? 0 : scpiUpper(mnemonics[0][0]);
    for (const std::size_t row : m_rowsBeginningWith[first]) {
        const Command& command = m_commands[row];
        if (command.query == query && command.pattern.matches(mnemonics)) {
            return &command.run;
        }
    }
    // Also the result when the header exists only in the other form, query or command.
    return nullptr;
}

bool ScpiCommandTable::isSpecialHeader(std::string_view header) const
{
    const std::vector<std::string> mnemonics{std::string(header)};
    for (const ScpiPattern& special : m_specialHeaders) {
        if (special.matches(mnemonics)) {
            return true;
        }
    }
    return false;
}

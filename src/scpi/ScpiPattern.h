#pragma once

#include <string>
#include <string_view>
#include <vector>

// A mnemonic's letter in upper case, in ASCII whatever the program's
// locale: in a Turkish one, std::toupper leaves 'i' as it is.
inline char scpiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A command header as SCPI writes it in an instrument's manual, such as
// "[SOURce[1]:]FREQuency[:CW|:FIXed]": the upper-case letters of a mnemonic
// are its short form, the whole its long form; brackets hold what may be
// left out, | separates alternatives, and a [1] after a mnemonic is the
// numeric suffix it may carry. Common commands ("*IDN") are mnemonics of
// their own.
class ScpiPattern
{
public:
    explicit ScpiPattern(std::string_view notation);

    // Whether a header's mnemonics, as a client wrote them ("sour1",
    // "FREQ", "frequency"), spell one of the pattern's forms.
    bool matches(const std::vector<std::string>& mnemonics) const;
    // The letters, upper case, a header the pattern matches may begin with.
    const std::string& firstLetters() const { return m_firstLetters; }

private:
    struct Node
    {
        std::string shortForm; // upper case
        std::string longForm;  // upper case
        bool suffixAllowed = false;
    };
    using Form = std::vector<Node>;

    static bool nodeMatches(const Node& node, std::string_view mnemonic);

    // Every sequence of mnemonics the notation allows.
    std::vector<Form> m_forms;
    std::string m_firstLetters;
};

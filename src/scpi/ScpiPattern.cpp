/*
 * Expands a header notation once, at construction, into every sequence of mnemonics it allows, and
 * matches a client's header by comparing it with those sequences in turn. The expander's methods
 * share one position in the text, and each leaves it just past what it has read. Unbalanced
 * brackets, or a character where a mnemonic should begin, make the constructor throw
 * std::invalid_argument.
 */
#include "ScpiPattern.h"

#include <cctype>
#include <stdexcept>

namespace {

// '-' for a dialect's special header ("IDN-SGLT-PRI"), which no client's
// SCPI header holds.
bool isMnemonicCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '_' || c == '-';
}

// Expands a notation into its forms: a recursive descent over
// sequence := item*, item := mnemonic ["[" digits "]"] | "[" sequence ("|" sequence)* "]".
template <typename Node> class Expander
{
public:
    using Form = std::vector<Node>;

    explicit Expander(std::string_view text) : m_text(text) {}

    std::vector<Form> all()
    {
        std::vector<Form> forms = sequence();
        // sequence() also stops at a ']' or '|', and with no group open here, either one is left
        // over as an error.
        if (m_at != m_text.size()) {
            throw std::invalid_argument("unbalanced SCPI pattern");
        }
        return forms;
    }

private:
    std::vector<Form> sequence()
    {
        // Starts from one empty form, not from none: joining items to an empty list would give
        // nothing.
        std::vector<Form> forms{Form{}};
        while (m_at < m_text.size() && m_text[m_at] != ']' && m_text[m_at] != '|') {
            // Colons only separate, so one may stand on either side of a bracket, as in
            // "[SOURce:]" and "[:CW]".
            if (m_text[m_at] == ':') {
                ++m_at;
                continue;
            }
            const std::vector<Form> item =
                m_text[m_at] == '[' ? group() : std::vector<Form>{Form{mnemonic()}};
            std::vector<Form> longer;
            // Every form so far is joined with every form of the item:
            // "[SOURce[1]:]FREQuency[:CW|:FIXed]" grows to 2 x 1 x 3 = 6 forms.
            for (const Form& before : forms) {
                for (const Form& after : item) {
                    Form joined = before;
                    joined.insert(joined.end(), after.begin(), after.end());
                    longer.push_back(std::move(joined));
                }
            }
            forms = std::move(longer);
        }
        return forms;
    }

    // "[a|b]": nothing, a or b.
    std::vector<Form> group()
    {
        ++m_at;
        std::vector<Form> forms{Form{}};
        for (;;) {
            std::vector<Form> alternative = sequence();
            forms.insert(forms.end(), alternative.begin(), alternative.end());
            if (m_at >= m_text.size()) {
                throw std::invalid_argument("unclosed [ in SCPI pattern");
            }
            // Only ']' or '|' can stand here, as sequence() stops nowhere else before the end. A
            // '|' is stepped over and the next alternative is read.
            if (m_text[m_at++] == ']') {
                return forms;
            }
        }
    }

    Node mnemonic()
    {
        Node node;
        while (m_at < m_text.size() && isMnemonicCharacter(m_text[m_at])) {
            const char c = m_text[m_at++];
            // Whatever is not a lower-case letter counts, digits and '*' included: "FREQuency"
            // gives "FREQ", and "*IDN" has the same short and long form.
            if (!std::islower(static_cast<unsigned char>(c))) {
                node.shortForm += c;
            }
            node.longForm += scpiUpper(c);
        }
        if (node.longForm.empty()) {
            throw std::invalid_argument("no mnemonic where the SCPI pattern needs one");
        }
        // "[1]": the numeric suffix, not an optional node.
        if (m_text.substr(m_at, 3) == "[1]") {
            // If it were left in the text, sequence() would read it as a group holding a mnemonic
            // "1".
            node.suffixAllowed = true;
            m_at += 3;
        }
        return node;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

ScpiPattern::ScpiPattern(std::string_view notation) : m_forms(Expander<Node>(notation).all())
{
    for (const Form& form : m_forms) {
        // front() needs a mnemonic in every form, so a notation has to hold at least one outside
        // its optional brackets.
        for (const std::string* spelling : {&form.front().shortForm, &form.front().longForm}) {
            if (!spelling->empty() && m_firstLetters.find(spelling->front()) == std::string::npos) {
                m_firstLetters += spelling->front();
            }
        }
    }
}

bool ScpiPattern::nodeMatches(const Node& node, std::string_view mnemonic)
{
    // A numeric suffix ends the mnemonic: "SOUR1" is SOURce with suffix 1.
    std::size_t nameEnd = mnemonic.size();
    while (nameEnd > 0 && std::isdigit(static_cast<unsigned char>(mnemonic[nameEnd - 1]))) {
        --nameEnd;
    }
    const std::string_view suffix = mnemonic.substr(nameEnd);
    // With a suffix allowed, "SOUR" and "SOUR1" both match, but "SOUR2" and "SOUR01" do not.
    if (!suffix.empty() && (!node.suffixAllowed || suffix != "1")) {
        return false;
    }
    const std::string_view name = mnemonic.substr(0, nameEnd);
    const auto equalsIgnoringCase = [name](const std::string& form) {
        if (name.size() != form.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            // The stored forms are already in upper case, so only the client's letter is raised.
            if (scpiUpper(name[i]) != form[i]) {
                return false;
            }
        }
        return true;
    };
    return equalsIgnoringCase(node.shortForm) || equalsIgnoringCase(node.longForm);
}

bool ScpiPattern::matches(const std::vector<std::string>& mnemonics) const
{
    for (const Form& form : m_forms) {
        if (form.size() != mnemonics.size()) {
            continue;
        }
        bool all = true;
        for (std::size_t i = 0; all && i < form.size(); ++i) {
            all = nodeMatches(form[i], mnemonics[i]);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

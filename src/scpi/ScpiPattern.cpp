#include "ScpiPattern.h"

#include <cctype>
#include <stdexcept>

namespace {

// Mnemonics are ASCII whatever the program's locale: in a Turkish one,
// std::toupper leaves 'i' as it is.
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isMnemonicCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '_';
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
        if (m_at != m_text.size()) {
            throw std::invalid_argument("unbalanced SCPI pattern");
        }
        return forms;
    }

private:
    std::vector<Form> sequence()
    {
        std::vector<Form> forms{Form{}};
        while (m_at < m_text.size() && m_text[m_at] != ']' && m_text[m_at] != '|') {
            if (m_text[m_at] == ':') {
                ++m_at;
                continue;
            }
            const std::vector<Form> item =
                m_text[m_at] == '[' ? group() : std::vector<Form>{Form{mnemonic()}};
            std::vector<Form> longer;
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
            if (!std::islower(static_cast<unsigned char>(c))) {
                node.shortForm += c;
            }
            node.longForm += upper(c);
        }
        if (node.longForm.empty()) {
            throw std::invalid_argument("no mnemonic where the SCPI pattern needs one");
        }
        // "[1]": the numeric suffix, not an optional node.
        if (m_text.substr(m_at, 3) == "[1]") {
            node.suffixAllowed = true;
            m_at += 3;
        }
        return node;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

ScpiPattern::ScpiPattern(std::string_view notation) : m_forms(Expander<Node>(notation).all()) {}

bool ScpiPattern::nodeMatches(const Node& node, std::string_view mnemonic)
{
    // A numeric suffix ends the mnemonic: "SOUR1" is SOURce with suffix 1.
    std::size_t nameEnd = mnemonic.size();
    while (nameEnd > 0 && std::isdigit(static_cast<unsigned char>(mnemonic[nameEnd - 1]))) {
        --nameEnd;
    }
    const std::string_view suffix = mnemonic.substr(nameEnd);
    if (!suffix.empty() && (!node.suffixAllowed || suffix != "1")) {
        return false;
    }
    const std::string_view name = mnemonic.substr(0, nameEnd);
    const auto equalsIgnoringCase = [name](const std::string& form) {
        if (name.size() != form.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (upper(name[i]) != form[i]) {
                return false;
            }
        }
        return true;
    };
    return equalsIgnoringCase(node.shortForm) || equalsIgnoringCase(node.longForm);
}

bool ScpiPattern::matches(const std::vector<std::string>& mnemonics) const
{
    // Where the first letters differ nothing else needs comparing: most of
    // the instrument's table is passed over on that alone.
    const char first = mnemonics.empty() || mnemonics[0].empty() ? '\0' : upper(mnemonics[0][0]);
    for (const Form& form : m_forms) {
        if (form.size() != mnemonics.size() || form.empty() ||
            (form[0].longForm[0] != first && form[0].shortForm[0] != first)) {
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

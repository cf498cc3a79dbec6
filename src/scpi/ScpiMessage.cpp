#include "ScpiMessage.h"

#include <algorithm>
#include <cctype>

namespace {

bool isBlank(char c)
{
    // Every control character and the space are whitespace to IEEE 488.2.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls part with each piece of text between the separators that stand
// outside quoted strings and block data, in order; stops at the first part
// that returns false, and returns false then.
template <typename Part> bool forEachPart(std::string_view text, char separator, Part part)
{
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == separator) {
            if (!part(text.substr(start, i - start))) {
                return false;
            }
            start = i + 1;
        } else if (const auto block = c == '#' ? scpiBlockLength(text.substr(i)) : std::nullopt) {
            // What the block holds is data: the indefinite form runs to
            // the end of the message.
            i += std::min(*block, text.size() - i) - 1;
        }
    }
    return part(text.substr(start));
}

bool isMnemonic(std::string_view text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

ScpiUnitReading readUnit(std::string_view text, const ScpiSpecialHeader& special)
{
    std::size_t headerEnd = 0;
    while (headerEnd < text.size() && !isBlank(text[headerEnd])) {
        ++headerEnd;
    }
    std::string_view header = text.substr(0, headerEnd);
    ScpiUnit unit;
    if (!header.empty() && header.back() == '?') {
        unit.query = true;
        header.remove_suffix(1);
    }
    if (!header.empty() && header.front() == '*') {
        unit.common = true;
        if (!isMnemonic(header.substr(1))) {
            return ScpiSyntaxError{};
        }
        unit.mnemonics.emplace_back(header);
    } else {
        if (!header.empty() && header.front() == ':') {
            unit.absolute = true;
            header.remove_prefix(1);
        }
        const bool mnemonics = forEachPart(header, ':', [&](std::string_view mnemonic) {
            unit.mnemonics.emplace_back(mnemonic);
            return isMnemonic(mnemonic);
        });
        if (!mnemonics) {
            const std::string_view asWritten = text.substr(0, headerEnd - (unit.query ? 1 : 0));
            if (!special || !special(asWritten)) {
                return ScpiSyntaxError{};
            }
            unit.common = true;
            unit.mnemonics.assign(1, std::string(asWritten));
        }
    }
    const std::string_view rest = trimmed(text.substr(headerEnd));
    if (!rest.empty()) {
        const bool parameters = forEachPart(rest, ',', [&](std::string_view parameter) {
            const std::string_view value = trimmed(parameter);
            unit.parameters.emplace_back(value);
            return !value.empty();
        });
        if (!parameters) {
            return ScpiSyntaxError{};
        }
    }
    return unit;
}

} // namespace

std::optional<std::size_t> scpiBlockLength(std::string_view text)
{
    if (text.size() < 2 || text[0] != '#' || !std::isdigit(static_cast<unsigned char>(text[1]))) {
        return std::nullopt;
    }
    const std::size_t digits = static_cast<std::size_t>(text[1] - '0');
    if (digits == 0) {
        return std::string_view::npos; // #0: to the end of the message
    }
    if (text.size() < 2 + digits) {
        return std::nullopt; // not all of its length yet: not a block so far
    }
    std::size_t length = 0;
    for (std::size_t i = 2; i < 2 + digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return std::nullopt;
        }
        length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return 2 + digits + length;
}

std::size_t scpiMessageEnd(std::string_view input)
{
    // Quotes are followed only so that a '#' inside a string is no block:
    // a newline ends the message even inside an unfinished string.
    char quote = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (c == '\n') {
            return i;
        }
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (const auto block = c == '#' ? scpiBlockLength(input.substr(i)) : std::nullopt) {
            if (*block == std::string_view::npos) {
                return input.find('\n', i); // #0: its bytes end with the message
            }
            if (*block > input.size() - i) {
                return std::string_view::npos; // the rest of the block is yet to come
            }
            i += *block - 1;
        }
    }
    return std::string_view::npos;
}

void readScpiMessage(std::string_view message, std::vector<ScpiUnitReading>& units,
                     const ScpiSpecialHeader& special)
{
    units.clear();
    forEachPart(message, ';', [&](std::string_view part) {
        if (const std::string_view text = trimmed(part); !text.empty()) {
            units.push_back(readUnit(text, special));
        }
        return true;
    });
}

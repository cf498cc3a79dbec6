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

// Cuts text at each separator that stands outside a quoted string and
// outside block data.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (const auto block = scpiBlockLength(text.substr(i))) {
            // What the block holds is data: the indefinite form runs to
            // the end of the message.
            i += std::min(*block, text.size() - i) - 1;
        } else if (c == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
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

ScpiUnitReading readUnit(std::string_view text)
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
        for (const std::string_view mnemonic : splitOutsideQuotes(header, ':')) {
            if (!isMnemonic(mnemonic)) {
                return ScpiSyntaxError{};
            }
            unit.mnemonics.emplace_back(mnemonic);
        }
    }
    const std::string_view rest = trimmed(text.substr(headerEnd));
    if (!rest.empty()) {
        for (const std::string_view parameter : splitOutsideQuotes(rest, ',')) {
            const std::string_view value = trimmed(parameter);
            if (value.empty()) {
                return ScpiSyntaxError{};
            }
            unit.parameters.emplace_back(value);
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
        } else if (const auto block = scpiBlockLength(input.substr(i))) {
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

std::vector<ScpiUnitReading> readScpiMessage(std::string_view message)
{
    std::vector<ScpiUnitReading> units;
    for (const std::string_view part : splitOutsideQuotes(message, ';')) {
        const std::string_view text = trimmed(part);
        if (!text.empty()) {
            units.push_back(readUnit(text));
        }
    }
    return units;
}

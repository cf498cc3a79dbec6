#include "PortSettings.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

std::vector<std::string_view> splitOnCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<PortSettings::Parity> parity(std::string_view text)
{
    if (text.size() != 1) {
        return std::nullopt;
    }
    switch (text.front()) {
    case 'n':
    case 'N':
        return PortSettings::Parity::None;
    case 'e':
    case 'E':
        return PortSettings::Parity::Even;
    case 'o':
    case 'O':
        return PortSettings::Parity::Odd;
    case 'm':
    case 'M':
        return PortSettings::Parity::Mark;
    case 's':
    case 'S':
        return PortSettings::Parity::Space;
    }
    return std::nullopt;
}

std::optional<PortSettings::StopBits> stopBits(std::string_view text)
{
    if (text == "1") {
        return PortSettings::StopBits::One;
    }
    if (text == "1.5") {
        return PortSettings::StopBits::OneAndHalf;
    }
    if (text == "2") {
        return PortSettings::StopBits::Two;
    }
    return std::nullopt;
}

} // namespace

std::optional<PortSettings> parsePortSettings(std::string_view text)
{
    const auto parts = splitOnCommas(text);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    const auto baud = wholeNumber(parts[0]);
    const auto parityBit = parity(parts[1]);
    const auto dataBits = wholeNumber(parts[2]);
    const auto stop = stopBits(parts[3]);
    if (!baud || *baud <= 0 || !parityBit || !dataBits || *dataBits < 5 || *dataBits > 8 || !stop) {
        return std::nullopt;
    }
    return PortSettings{*baud, *parityBit, *dataBits, *stop};
}

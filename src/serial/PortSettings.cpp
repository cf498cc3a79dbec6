/*
 * Turns a line setting string into checked settings and works out how long a character takes with
 * them. parsePortSettings cuts the text at its commas and hands each of the four parts to a helper
 * that answers nullopt for what it does not know; one refusal refuses the whole string. Nothing is
 * trimmed, so a space beside a comma makes the string fail.
 */
#include "PortSettings.h"

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace {

std::vector<std::string_view> splitOnCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // For the last part comma is npos, and the huge length that results makes substr take all
        // that is left. Empty text gives one empty part.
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
    // Parsing stops at the first character that is no digit, so the check of end is what refuses
    // "96x".
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<PortSettings::Parity> parity(std::string_view text)
{
    // In the order of PortSettings::Parity: none, even, odd, mark, space.
    constexpr std::string_view letters = "neoms";
    const std::size_t at = text.size() == 1
                               ? letters.find(static_cast<char>(std::tolower(text.front())))
                               : letters.npos;
    if (at == letters.npos) {
        return std::nullopt;
    }
    return static_cast<PortSettings::Parity>(at);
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

double secondsPerCharacter(const PortSettings& settings)
{
    // Indexed by the value of StopBits, so the order must follow that enum.
    static constexpr double stopBits[] = {1.0, 1.5, 2.0};
    // With 1200,e,8,2 this is 1 + 8 + 1 + 2 = 12 bits, or 10 ms.
    const double bits = 1 + settings.dataBits +
                        (settings.parity == PortSettings::Parity::None ? 0 : 1) +
                        stopBits[static_cast<int>(settings.stopBits)];
    return bits / settings.baudRate;
}

/*
 * Builds the text commands for a FeelTech unit from integer micro-hertz and microvolts. The
 * setters pass through write(), which adds the line feed and sets the flag that read() leaves
 * false. Values that the chosen format cannot hold come back as nothing instead of a truncated
 * command.
 */
#include "FeelTechCommands.h"

#include "DecimalText.h"
#include "Resolution.h"

#include <utility>

namespace feeltech {
namespace {

constexpr std::int64_t kMicrohertzPerHertz = 1'000'000;

GeneratorCommand write(std::string command, const std::string& value)
{
    return {std::move(command) + value + "\n", true};
}

// Whole digits the format takes before its point (or in all, for A).
int integerDigits(FeelTechFormat format)
{
    switch (format) {
    case FeelTechFormat::MicrohertzDigits:
        return 14;
    case FeelTechFormat::HertzWithPoint:
        return 8;
    case FeelTechFormat::HertzWithPointNineDigits:
        return 9;
    }
    // Zero makes setFrequency refuse any value, as a number has at least one digit.
    return 0;
}

} // namespace

std::optional<GeneratorCommand> setFrequency(FeelTechFormat format, std::int64_t microhertz)
{
    if (microhertz < 0) {
        return std::nullopt;
    }
    // With a point, just the whole hertz count against the limit. 100 MHz has nine digits there,
    // so HertzWithPoint refuses it and HertzWithPointNineDigits takes it; in micro-hertz it needs
    // 15 digits and is refused too.
    const std::string digits = format == FeelTechFormat::MicrohertzDigits
                                   ? paddedDigits(microhertz, 14)
                                   : std::to_string(microhertz / kMicrohertzPerHertz);
    if (digits.size() > static_cast<std::size_t>(integerDigits(format))) {
        return std::nullopt;
    }
    if (format == FeelTechFormat::MicrohertzDigits) {
        return write("WMF", digits);
    }
    return write("WMF", decimalText(microhertz, 6));
}

GeneratorCommand setSine()
{
    return write("WMW", "00");
}

std::optional<GeneratorCommand> setAmplitude(std::int64_t microvolts)
{
    if (microvolts < 0) {
        return std::nullopt;
    }
    // Steps of 10^2 microvolts match four decimals of a volt: 2,500,000 becomes 25000, then
    // "2.5000".
    return write("WMA", decimalText(stepsOf(microvolts, 2), 4));
}

GeneratorCommand setOffset(std::int64_t microvolts)
{
    return write("WMO", decimalText(stepsOf(microvolts, 3), 3));
}

GeneratorCommand setOutput(bool on)
{
    return write("WMN", on ? "1" : "0");
}

GeneratorCommand read(Read what)
{
    constexpr std::pair<Read, const char*> kReads[] = {
        {Read::Frequency, "RMF"}, {Read::Waveform, "RMW"}, {Read::Amplitude, "RMA"},
        {Read::Offset, "RMO"},    {Read::Output, "RMN"},   {Read::Model, "UMO"},
    };
    for (const auto& [read, text] : kReads) {
        if (read == what) {
            return {std::string(text) + "\n", false};
        }
    }
    return {};
}

} // namespace feeltech

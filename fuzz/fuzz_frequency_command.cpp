// Three field texts, as typed, to what the Set button would put on the line.
//
// Input: a first byte of ',' picks a locale with a decimal comma; the rest is the MHz,
// kHz and Hz texts separated by newlines.
#include "FrequencyCommand.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Splits an input into three field texts, turns them into a frequency with computeFrequency and
// encodes that with encodeCommand, aborting at the first property that does not hold. An input
// that gives no frequency, or a frequency without a frame, ends the run early and counts as
// passed. Otherwise the frame, the hex digits and the status text are each read back by helpers
// here and must all give the same number.
void check(bool condition, const char* what)
{
    if (!condition) {
        __builtin_printf("violated: %s\n", what);
        std::abort();
    }
}

FrequencyFields fieldsFrom(std::string_view text)
{
    std::string parts[3];
    for (int i = 0; i < 3; ++i) {
        // The third part takes all that is left, further newlines included. A missing newline
        // leaves the later parts empty: "7\n074" gives "7", "074" and "".
        const std::size_t end = i < 2 ? text.find('\n') : std::string_view::npos;
        parts[i] = std::string(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return {parts[0], parts[1], parts[2]};
}

std::int64_t decode(const CommandFrame& frame)
{
    std::int64_t value = 0;
    // The lowest nibble is at index 2 and the highest at index 7, hence the walk downwards.
    // 7,074,000 is 6BF0D0 in hex, so frame[7] is 6 and frame[2] is 0.
    for (int i = 7; i >= 2; --i) {
        value = value * 16 + frame[i];
    }
    return value;
}

std::int64_t statusValue(const std::string& status, const std::string& groupSeparator)
{
    const std::string suffix = "Hzを出力中";
    check(status.size() >= suffix.size() &&
              status.compare(status.size() - suffix.size(), suffix.size(), suffix) == 0,
          "status ends with Hzを出力中");
    std::string digits = status.substr(0, status.size() - suffix.size());
    // The search starts over after each erase, so the separator must not be empty or the loop
    // would not end.
    for (std::size_t at; (at = digits.find(groupSeparator)) != std::string::npos;) {
        digits.erase(at, groupSeparator.size());
    }
    check(digits.find_first_not_of("0123456789") == std::string::npos, "status holds only digits");
    // Zero hertz must show as no digits at all: a "0" before the suffix fails here, while empty
    // digits read as 0 below.
    check(digits.empty() || digits.front() != '0', "status has no leading zero");
    return digits.empty() ? 0 : std::stoll(digits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool commaLocale = data[0] == ',';
    const std::string decimalPoint = commaLocale ? "," : ".";
    const std::string groupSeparator = commaLocale ? "." : ",";
    // The first byte is spent on the locale even when it is not a comma, so a one-byte input gives
    // three empty fields.
    const FrequencyFields fields =
        fieldsFrom(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    const FrequencyResult result = computeFrequency(fields, decimalPoint);
    const auto* frequencyHz = std::get_if<std::int32_t>(&result);
    if (!frequencyHz) {
        return 0;
    }
    const std::optional<EncodedCommand> command = encodeCommand(*frequencyHz);
    const bool inRange = *frequencyHz >= 0 && *frequencyHz <= kHighestFrequencyHz;
    // Checked in both directions: a missing frame within the range fails just as a frame for a
    // negative frequency does.
    check(command.has_value() == inRange, "a frame exists exactly for 0..16,777,215 Hz");
    if (!command) {
        return 0;
    }
    const CommandFrame& frame = command->frame;
    check(frame[0] == 0x07 && frame[1] == 0x0C, "header 07 0C");
    for (const std::uint8_t byte : frame) {
        check(byte <= 0x0F, "every byte is a nibble");
    }
    check(decode(frame) == *frequencyHz, "the frame decodes to the frequency");
    // The length is checked apart from the value because strtol would accept "0" as readily as
    // "000000".
    check(command->hexDigits.size() == 6 &&
              std::strtol(command->hexDigits.c_str(), nullptr, 16) == *frequencyHz,
          "the hex digits are the frequency");
    check(statusValue(statusText(*frequencyHz, groupSeparator), groupSeparator) == *frequencyHz,
          "the status text reads back as the frequency");
    return 0;
}

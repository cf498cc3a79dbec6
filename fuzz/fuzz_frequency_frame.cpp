// Three field texts, as typed, to what the Set button would put on the line,
// directly and through a synthesizer setup made of the same bytes: every
// dial is either refused or encoded to an in-range wire frequency.
//
// Input: a first byte of ',' picks a locale with a decimal comma; the rest is the MHz,
// kHz and Hz texts separated by newlines.
#include "FieldNumber.h"
#include "FrequencyFrame.h"
#include "SynthesizerSetup.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

// Takes the three field texts through two kinds of check. Each text is first read by
// readFieldNumber and by a second reader written here, and both must agree on status and value. If
// computeFrequency then yields a frequency, it goes through a synthesizer setup derived from the
// input and back to the dial, and also straight to encodeFrame, whose frame and hex digits are
// decoded again. The first disagreement aborts; an input without a frequency ends early, after its
// fields were compared.
void check(bool condition, const char* what)
{
    if (!condition) {
        __builtin_printf("violated: %s\n", what);
        std::abort();
    }
}

// Splits at the first two newlines only, so a third newline stays inside the Hz text, where the
// field readers meet it as an ordinary character.
FrequencyFields fieldsFrom(std::string_view text)
{
    std::string parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find('\n') : std::string_view::npos;
        parts[i] = std::string(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return {parts[0], parts[1], parts[2]};
}

std::int64_t decode(const FrequencyFrame& frame)
{
    std::int64_t value = 0;
    // Horner's scheme from the highest nibble at index 7 down to index 2; the two header bytes
    // take no part and are checked by the caller.
    for (int i = 7; i >= 2; --i) {
        value = value * 16 + frame[i];
    }
    return value;
}

std::int64_t groupedValue(std::string digits, const std::string& groupSeparator)
{
    for (std::size_t at; (at = digits.find(groupSeparator)) != std::string::npos;) {
        digits.erase(at, groupSeparator.size());
    }
    check(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos,
          "grouped digits hold only digits");
    // Zero is written as a lone "0" here, so that one text is exempt from the rule on leading
    // zeros.
    check(digits == "0" || digits.front() != '0', "grouped digits have no leading zero");
    return std::stoll(digits);
}

// An independent reading of what a field accepts: the few full-width and
// blank forms an input method gives, replaced byte for byte, then a regular
// expression over plain ASCII. Every other non-ASCII byte spoils the text.
FieldNumber::Status oracleStatus(std::string_view text, char decimalChar, double& value)
{
    static const std::pair<std::string_view, char> folds[] = {
        {"\xEF\xBC\x8B", '+'}, {"\xEF\xBC\x8D", '-'}, {"\xE2\x88\x92", '-'}, {"\xEF\xBC\x8E", '.'},
        {"\xEF\xBC\x8C", ','}, {"\xE3\x80\x80", ' '}, {"\xC2\xA0", ' '},
    };
    std::string ascii;
    while (!text.empty()) {
        bool folded = false;
        for (const auto& [utf8, plain] : folds) {
            if (text.starts_with(utf8)) {
                ascii += plain;
                text.remove_prefix(utf8.size());
                folded = true;
                break;
            }
        }
        // Full-width digits ０ to ９: EF BC 90 to EF BC 99.
        if (!folded && text.size() >= 3 && text.starts_with("\xEF\xBC") &&
            static_cast<unsigned char>(text[2]) >= 0x90 &&
            static_cast<unsigned char>(text[2]) <= 0x99) {
            ascii += static_cast<char>('0' + (static_cast<unsigned char>(text[2]) - 0x90));
            text.remove_prefix(3);
            folded = true;
        }
        if (!folded) {
            const char c = text.front();
            // The '?' matches neither expression below, so one stray byte makes the whole text
            // NotANumber. Bytes are dropped singly, so a broken sequence cannot stall the loop.
            ascii += static_cast<unsigned char>(c) < 0x80 ? c : '?';
            text.remove_prefix(1);
        }
    }
    const std::size_t first = ascii.find_first_not_of(" \t");
    // Runs after folding, so a field of full-width spaces alone is Empty too. The value is left
    // untouched unless the result is Number.
    if (first == std::string::npos) {
        return FieldNumber::Status::Empty;
    }
    ascii = ascii.substr(first, ascii.find_last_not_of(" \t") - first + 1);
    const std::string point = decimalChar == '.' ? "\\." : ",";
    // Digits may be missing on one side of the point but not on both: "7." and ".5" pass, "." does
    // not. Exponents and group separators are refused.
    static const std::regex dotted("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$");
    static const std::regex comma("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$");
    if (!std::regex_match(ascii, decimalChar == '.' ? dotted : comma)) {
        return FieldNumber::Status::NotANumber;
    }
    for (char& c : ascii) {
        // strtod is given a point whatever the locale chosen by the input: "7,074" becomes
        // "7.074".
        c = c == decimalChar ? '.' : c;
    }
    value = std::strtod(ascii.c_str(), nullptr);
    return FieldNumber::Status::Number;
}

void checkFieldReading(const std::string& text, const std::string& decimalPoint)
{
    double expected = 0.0;
    const FieldNumber::Status status = oracleStatus(text, decimalPoint.front(), expected);
    const FieldNumber read = readFieldNumber(text, decimalPoint);
    check(read.status == status, "the field reads as the notation says");
    if (status == FieldNumber::Status::Number) {
        // Subnormal fractions are zero hertz either way.
        const double value = std::strtod(read.decimal.c_str(), nullptr);
        const bool bothTiny = std::fabs(expected) < DBL_MIN && std::fabs(value) < DBL_MIN;
        // Apart from the tiny values the comparison is exact, with no tolerance, so a digit lost
        // in read.decimal shows up.
        check(bothTiny || value == expected, "the field's value is the number written");
    }
}

} // namespace

namespace {

// The same dial through a synthesizer setup made of the input's bytes.
void checkThroughSetup(std::int32_t dialHz, const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[8] = {};
    for (std::size_t i = 0; i < size; ++i) {
        // Folds the whole input into eight bytes, wrapping at 256, so bytes past the eighth still
        // change the setup. With nine bytes, bytes[0] ends as data[0] * 31 + data[8], modulo 256.
        bytes[i % 8] = static_cast<std::uint8_t>(bytes[i % 8] * 31 + data[i]);
    }
    const auto spread = [&](int first, std::int64_t span) {
        const std::int64_t raw = bytes[first] | (bytes[first + 1] << 8) | (bytes[first + 2] << 16);
        // Maps the 24-bit value onto -span to span, both ends included. With a span of 2, a raw 7
        // leaves 2 modulo 5 and gives 0.
        return raw % (2 * span + 1) - span;
    };
    const SynthesizerSetup setup{spread(0, kLargestPpmThousandths),
                                 static_cast<std::int32_t>(spread(3, kLargestOffsetHz)),
                                 1 + bytes[6] % kLargestMultiplier};
    check(isValid(setup), "the setup is within its ranges");
    const std::int64_t wire = wireFrequency(dialHz, setup);
    check(wire >= 0, "a wire frequency is never negative");
    // This return also keeps the narrowing to 32 bits below within range.
    if (wire > kHighestFrequencyHz) {
        return; // refused
    }
    check(encodeFrame(static_cast<std::int32_t>(wire)).has_value(),
          "an in-range wire frequency is encoded");
    // Back on the branch where dial + offset is not negative.
    const double expected =
        std::fabs(static_cast<double>(dialHz) + setup.offsetHz) - setup.offsetHz;
    // Half a hertz on the wire shrinks by the multiplier on the dial: with a multiplier of 4 the
    // bound is about 0.125 Hz. The factor 1.002 and the 1e-6 leave a little slack.
    check(std::fabs(dialFrequency(wire, setup) - expected) <= 0.5 * 1.002 / setup.multiplier + 1e-6,
          "the dial comes back within the rounding");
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
    const FrequencyFields fields =
        fieldsFrom(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    // Done before computeFrequency, so fields are compared even when the three together give no
    // frequency.
    for (const std::string* text : {&fields.txtMHz, &fields.txtKHz, &fields.txtHz}) {
        checkFieldReading(*text, decimalPoint);
    }

    const FrequencyResult result = computeFrequency(fields, decimalPoint);
    const auto* frequencyHz = std::get_if<std::int32_t>(&result);
    if (!frequencyHz) {
        return 0;
    }
    // Called before the range check: a dial that is negative or above the highest frequency has no
    // frame of its own, but the setup may still bring it into range.
    checkThroughSetup(*frequencyHz, data, size);
    const std::optional<EncodedFrame> encoded = encodeFrame(*frequencyHz);
    const bool inRange = *frequencyHz >= 0 && *frequencyHz <= kHighestFrequencyHz;
    check(encoded.has_value() == inRange, "a frame exists exactly for 0..16,777,215 Hz");
    if (!encoded) {
        return 0;
    }
    const FrequencyFrame& frame = encoded->frame;
    check(frame[0] == 0x07 && frame[1] == 0x0C, "header 07 0C");
    for (const std::uint8_t byte : frame) {
        check(byte <= 0x0F, "every byte is a nibble");
    }
    // Together with the nibble check this fixes all eight bytes: two by the header, six by the
    // value.
    check(decode(frame) == *frequencyHz, "the frame decodes to the frequency");
    check(encoded->hexDigits.size() == 6 &&
              std::strtol(encoded->hexDigits.c_str(), nullptr, 16) == *frequencyHz,
          "the hex digits are the frequency");
    check(groupedValue(groupedDigits(*frequencyHz, groupSeparator), groupSeparator) == *frequencyHz,
          "the status line's digits read back as the frequency");
    return 0;
}

/*
 * Turns the three field texts into whole hertz, and hertz into a frame of two header bytes and six
 * nibbles. A field that is no number and a sum outside 32 bits each come back as a result type of
 * their own. Decoding checks itself by running the encoder again, so a change to the layout has to
 * be made in both directions.
 */
#include "FrequencyCommand.h"

#include "FieldNumber.h"

#include <cmath>
#include <limits>

FrequencyResult computeFrequency(const FrequencyFields& fields, std::string_view localeDecimalPoint)
{
    struct Field
    {
        FieldName name;
        const std::string& text;
    };
    // Left to right, so that the user is told of the first bad field they see.
    const Field shown[] = {
        {FieldName::MHz, fields.txtMHz},
        {FieldName::KHz, fields.txtKHz},
        {FieldName::Hz, fields.txtHz},
    };
    double values[3] = {};
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        const FieldNumber number = readFieldNumber(shown[i].text, localeDecimalPoint);
        if (number.status != FieldNumber::Status::Number) {
            return FieldNotANumber{shown[i].name, number.status == FieldNumber::Status::Empty,
                                   shown[i].text};
        }
        values[i] = number.value;
    }
    const double m = values[0];
    const double k = values[1];
    const double h = values[2];

    const double a = k * 1000.0;
    const double b = m * 1000000.0 + a;
    const double c = h + b;

    // The default rounding mode rounds ties to even.
    const double rounded = std::nearbyint(c);
    // Written as a negation so that NaN, for which each comparison is false, would be refused too.
    // The test must come before the cast, since converting a double outside the int32 range is
    // undefined.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        return TotalOutOfRange{};
    }
    return static_cast<std::int32_t>(rounded);
}

namespace {

std::string upperHex(std::uint32_t value)
{
    std::string hex;
    do {
        hex.insert(hex.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    return hex;
}

} // namespace

std::optional<EncodedCommand> encodeCommand(std::int32_t frequencyHz)
{
    // A negative value shows as its eight-digit two's complement, which the
    // length test refuses along with everything above FFFFFF.
    std::string hex = upperHex(static_cast<std::uint32_t>(frequencyHz));
    if (hex.size() >= 7) {
        return std::nullopt;
    }
    hex.insert(0, 6 - hex.size(), '0');

    EncodedCommand command{hex, {}};
    command.frame[0] = static_cast<std::uint8_t>(HexToNibble("7").front());
    command.frame[1] = static_cast<std::uint8_t>(HexToNibble("C").front());
    for (std::size_t i = 0; i < 6; ++i) {
        // The text starts at the most significant digit, the frame at the least: 7074000 is 6BF0D0
        // and becomes 07 0C 00 0D 00 0F 0B 06.
        const std::string_view digit(&hex[5 - i], 1);
        command.frame[2 + i] = static_cast<std::uint8_t>(HexToNibble(digit).front());
    }
    return command;
}

std::string HexToNibble(std::string_view digit)
{
    // Whole texts compare by character code, letters first.
    int value = 0;
    // An empty text sorts before both ranges, so front() is reached only when there is a
    // character. "C" gives 67 - 55 = 12.
    if (digit >= "A" && digit <= "F") {
        value = digit.front() - 55;
    } else if (digit >= "0" && digit <= "9") {
        value = digit.front() - 48;
    }
    return std::string(1, static_cast<char>(value));
}

std::string groupedDigits(std::int64_t value, std::string_view groupSeparator)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: in 7074000 a separator falls before the second digit
        // (six left) and the fifth (three left). Without i > 0, 100000 would begin with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += groupSeparator;
        }
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

std::optional<std::int32_t> decodeCommand(const CommandFrame& frame)
{
    std::int32_t frequencyHz = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::uint8_t nibble = frame[2 + i];
        // A larger byte would spill into the bits of the next digit when shifted.
        if (nibble > 0x0F) {
            return std::nullopt;
        }
        frequencyHz |= static_cast<std::int32_t>(nibble) << (4 * i);
    }
    // The header and the digits as the encoding itself writes them.
    const std::optional<EncodedCommand> encoded = encodeCommand(frequencyHz);
    // Six nibbles stay within FFFFFF and encode back to themselves, so what this comparison really
    // tests is the header.
    if (!encoded || encoded->frame != frame) {
        return std::nullopt;
    }
    return frequencyHz;
}

#include "FrequencyFrame.h"

#include "FieldNumber.h"
#include "NumberReader.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Each field's digits below the hertz are added exactly up to this many;
// beyond, only which side of its last step a field lies on still counts.
// Ten digits of hertz and eight below them fit 64 bits with room for three.
constexpr int kDigitsBelowTheHertz = 8;

int digitsAfterThePoint(const std::string& decimal)
{
    const std::size_t point = decimal.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(decimal.size() - point - 1);
}

// Floor division: the remainder is never negative.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor, std::int64_t& remainder)
{
    std::int64_t quotient = value / divisor;
    remainder = value % divisor;
    if (remainder < 0) {
        remainder += divisor;
        --quotient;
    }
    return quotient;
}

} // namespace

FrequencyResult computeFrequency(const FrequencyFields& fields, std::string_view localeDecimalPoint)
{
    struct Field
    {
        FieldName name;
        const std::string& text;
        int hertzPowerOfTen;
    };
    // Left to right, so that the user is told of the first bad field they see.
    const Field shown[] = {
        {FieldName::MHz, fields.txtMHz, 6},
        {FieldName::KHz, fields.txtKHz, 3},
        {FieldName::Hz, fields.txtHz, 0},
    };
    std::string decimals[std::size(shown)];
    int digitsBelowTheHertz = 0;
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        FieldNumber number = readFieldNumber(shown[i].text, localeDecimalPoint);
        if (number.status != FieldNumber::Status::Number) {
            return FieldNotANumber{shown[i].name, number.status == FieldNumber::Status::Empty,
                                   shown[i].text};
        }
        digitsBelowTheHertz = std::max(digitsBelowTheHertz, digitsAfterThePoint(number.decimal) -
                                                                shown[i].hertzPowerOfTen);
        decimals[i] = std::move(number.decimal);
    }
    digitsBelowTheHertz = std::min(digitsBelowTheHertz, kDigitsBelowTheHertz);

    // Every field in steps of 10^-digitsBelowTheHertz Hz, exactly.
    std::int64_t steps = 0;
    int beyondTheSteps = 0; // which way the digits past the last step lean
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        const NumberNotation inSteps{{}, shown[i].hertzPowerOfTen + digitsBelowTheHertz, false};
        const ExactNumber number = std::get<ExactNumber>(readNumber(decimals[i], inSteps));
        if (number.steps >= ExactNumber::kFarOutOfRange) {
            return TotalOutOfRange{};
        }
        steps += number.negative ? -number.steps : number.steps;
        if (number.below != BelowStep::Nothing) {
            beyondTheSteps += number.negative ? -1 : 1;
        }
    }

    // Rounded once, halves to the even neighbour.
    std::int64_t stepsPerHertz = 1;
    for (int i = 0; i < digitsBelowTheHertz; ++i) {
        stepsPerHertz *= 10;
    }
    std::int64_t below = 0;
    std::int64_t hertz = floorDivide(steps, stepsPerHertz, below);
    const std::int64_t twiceBelow = 2 * below;
    const bool up = twiceBelow > stepsPerHertz ||
                    (twiceBelow == stepsPerHertz &&
                     (beyondTheSteps > 0 || (beyondTheSteps == 0 && hertz % 2 != 0)));
    hertz += up ? 1 : 0;
    if (hertz < std::numeric_limits<std::int32_t>::min() ||
        hertz > std::numeric_limits<std::int32_t>::max()) {
        return TotalOutOfRange{};
    }
    return static_cast<std::int32_t>(hertz);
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

std::optional<EncodedFrame> encodeFrame(std::int32_t frequencyHz)
{
    // A negative value shows as its eight-digit two's complement, which the
    // length test refuses along with everything above FFFFFF.
    std::string hex = upperHex(static_cast<std::uint32_t>(frequencyHz));
    if (hex.size() >= 7) {
        return std::nullopt;
    }
    hex.insert(0, 6 - hex.size(), '0');

    EncodedFrame encoded{hex, {}};
    encoded.frame[0] = static_cast<std::uint8_t>(HexToNibble("7").front());
    encoded.frame[1] = static_cast<std::uint8_t>(HexToNibble("C").front());
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string_view digit(&hex[5 - i], 1);
        encoded.frame[2 + i] = static_cast<std::uint8_t>(HexToNibble(digit).front());
    }
    return encoded;
}

std::string HexToNibble(std::string_view digit)
{
    // Whole texts compare by character code, letters first.
    int value = 0;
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
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += groupSeparator;
        }
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

std::optional<std::int32_t> decodeFrame(const FrequencyFrame& frame)
{
    std::int32_t frequencyHz = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::uint8_t nibble = frame[2 + i];
        if (nibble > 0x0F) {
            return std::nullopt;
        }
        frequencyHz |= static_cast<std::int32_t>(nibble) << (4 * i);
    }
    // The header and the digits as the encoding itself writes them.
    const std::optional<EncodedFrame> encoded = encodeFrame(frequencyHz);
    if (!encoded || encoded->frame != frame) {
        return std::nullopt;
    }
    return frequencyHz;
}

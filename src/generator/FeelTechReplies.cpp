/*
 * Turns one reply line from a FeelTech unit into a typed value, or into nothing when the text does
 * not have the form asked for. The readers keep no state and cannot tell which command was sent,
 * so the caller has to pair a line with its reader: "25000" parses as an amplitude, an offset or
 * an output state alike. Those three go through word(), which holds them to 32 bits, while a
 * frequency may carry a point and is checked separately. maximumFromModel() works on a model name
 * such as readModel() gives.
 */
#include "FeelTechReplies.h"

#include "ReplyText.h"
#include "Resolution.h"

#include <algorithm>

namespace feeltech {
namespace {

constexpr std::int64_t kMegahertz = 1'000'000'000'000;
constexpr std::uint64_t kLargestWord = 0xFFFF'FFFF;
constexpr std::uint64_t kLowestNegativeWord = 0x8000'0000;

// A reading of at most ten digits, as the unit's 32-bit words give.
std::optional<std::int64_t> word(std::string_view line)
{
    const std::optional<std::uint64_t> value = replytext::digits(line);
    // Ten digits can still exceed 32 bits, so the value is compared too. The bound also keeps the
    // callers' scaling by 100 or 1000 far inside 64 bits.
    if (!value || *value > kLargestWord) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    // A character other than a space exists here, so find_last_not_of() cannot return npos.
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

} // namespace

bool isAcknowledgement(std::string_view line)
{
    return line.empty();
}

std::optional<std::int64_t> readFrequency(std::string_view line)
{
    const std::size_t point = line.find('.');
    const std::string_view whole = line.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : line.substr(point + 1);
    const auto onlyDigits = [](std::string_view part) {
        return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
    };
    // The digits are checked before readNumber() so that signs, blanks or letters end here as
    // nothing. Twelve whole digits are the most that fit: 10^12 Hz is 10^18 micro-hertz, and a
    // signed 64-bit value ends near 9.2 × 10^18.
    if (whole.empty() || whole.size() > 12 || !onlyDigits(whole) || !onlyDigits(fraction)) {
        return std::nullopt;
    }
    const auto number = readNumber(line, generatornotation::kMicrohertz);
    return std::get<ExactNumber>(number).rounded();
}

std::optional<std::int64_t> readAmplitude(std::string_view line)
{
    const std::optional<std::int64_t> tenthsOfMillivolts = word(line);
    return tenthsOfMillivolts ? std::optional(*tenthsOfMillivolts * 100) : std::nullopt;
}

std::optional<std::int64_t> readOffset(std::string_view line)
{
    std::optional<std::int64_t> millivolts = word(line);
    if (!millivolts) {
        return std::nullopt;
    }
    // The top bit marks a negative word, and taking 2^32 away undoes the wrap: 4294965796 -
    // 4294967296 = -1500 mV, returned as -1500000.
    if (static_cast<std::uint64_t>(*millivolts) >= kLowestNegativeWord) {
        *millivolts -= static_cast<std::int64_t>(kLargestWord) + 1;
    }
    return *millivolts * 1000;
}

std::optional<bool> readOutput(std::string_view line)
{
    const std::optional<std::int64_t> state = word(line);
    return state ? std::optional(*state != 0) : std::nullopt;
}

std::optional<int> readWaveform(std::string_view line)
{
    const std::optional<std::uint64_t> index = replytext::digits(line);
    return index && *index < 100 ? std::optional(static_cast<int>(*index)) : std::nullopt;
}

std::optional<std::string> readModel(std::string_view line)
{
    const std::string_view model = trimmed(line);
    return replytext::printable(model) ? std::optional(std::string(model)) : std::nullopt;
}

std::optional<std::int64_t> maximumFromModel(std::string_view model)
{
    // The suffix: "-", one to four digits, "M" at the end.
    const std::size_t dash = model.rfind('-');
    // The length counted from the dash covers the dash, the digits and the M, so 3 to 6 means one
    // to four digits. "FY6900-60M" has its dash at 6 and a length of 4, which leaves "60", or 60 ×
    // 10^12 micro-hertz.
    if (dash != std::string_view::npos && model.size() - dash >= 3 && model.size() - dash <= 6 &&
        (model.back() == 'M' || model.back() == 'm')) {
        const auto megahertz = replytext::digits(model.substr(dash + 1, model.size() - dash - 2));
        if (megahertz && *megahertz > 0) {
            return static_cast<std::int64_t>(*megahertz) * kMegahertz;
        }
        // A suffix of the right shape with a zero or unreadable number ends the search; the FY23
        // digits are not tried after it.
        return std::nullopt;
    }
    if (model.size() >= 6 && (model.starts_with("FY23") || model.starts_with("fy23"))) {
        const auto megahertz = replytext::digits(model.substr(4, 2));
        if (megahertz && *megahertz > 0) {
            return static_cast<std::int64_t>(*megahertz) * kMegahertz;
        }
    }
    return std::nullopt;
}

} // namespace feeltech

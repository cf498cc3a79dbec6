/*
 * Parses JDS6600-family reply lines, with readRegister() splitting a line into its register number
 * and fields. The value readers build on it, directly or through single(), and check that the
 * number is the register they expect, so a reply about another register is refused rather than
 * misread. They then convert the fields to micro-hertz, micro-volts or plain indexes. The model
 * passed in must be the one whose map the unit uses, since it fixes the register numbers.
 */
#include "JdsReplies.h"

#include "JdsCommands.h"
#include "ReplyText.h"
#include "Resolution.h"

namespace jds {
namespace {

constexpr std::size_t kMostFields = 8;
constexpr std::int64_t kMegahertz = 1'000'000'000'000;
// Far above any setting and small enough to scale without overflow.
constexpr std::uint64_t kLargestField = 999'999'999'999;

// The one field of that register's reply.
std::optional<std::uint64_t> single(std::string_view line, int number)
{
    const std::optional<RegisterReply> reply = readRegister(line);
    // The size is tested before front(), which needs a field to exist. The limit keeps the value
    // far inside a signed 64-bit integer, so the callers can cast and multiply it.
    if (!reply || reply->number != number || reply->fields.size() != 1 ||
        reply->fields.front() > kLargestField) {
        return std::nullopt;
    }
    return reply->fields.front();
}

} // namespace

bool isAcknowledgement(std::string_view line)
{
    return line == ":ok";
}

std::optional<RegisterReply> readRegister(std::string_view line)
{
    // Seven characters is the shortest reply, ":r00=0.", and checking the length first makes
    // line[4] valid.
    if (line.size() < 7 || !line.starts_with(":r") || line[4] != '=' || !line.ends_with('.')) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> number = replytext::digits(line.substr(2, 2));
    if (!number) {
        return std::nullopt;
    }
    RegisterReply reply{static_cast<int>(*number), {}, false};
    // Leaves out the five characters up to "=" and the final point: ":r23=100000,0." has 14
    // characters, so 8 remain, "100000,0".
    std::string_view fields = line.substr(5, line.size() - 6);
    while (true) {
        const std::size_t comma = fields.find(',');
        const std::string_view field = fields.substr(0, comma);
        const std::optional<std::uint64_t> value = replytext::digits(field);
        // The count is tested before the push, so eight fields are accepted and a ninth rejects
        // the whole line.
        if (!value || reply.fields.size() == kMostFields) {
            return std::nullopt;
        }
        reply.fields.push_back(*value);
        // A lone "0" is a plain zero and does not count as padding. Once one field has set the
        // flag, later ones leave it set.
        reply.zeroPadded = reply.zeroPadded || (field.size() > 1 && field.front() == '0');
        if (comma == std::string_view::npos) {
            return reply;
        }
        fields.remove_prefix(comma + 1);
    }
}

std::optional<std::int64_t> readMaximum(std::string_view line)
{
    const std::optional<std::uint64_t> megahertz = single(line, kModelRegister);
    // Only 1 to 1000 MHz is accepted, so a unit answering 0 is treated as giving no usable
    // maximum.
    if (!megahertz || *megahertz == 0 || *megahertz > 1000) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*megahertz) * kMegahertz;
}

std::optional<std::int64_t> readFrequency(std::string_view line, const GeneratorModel& model)
{
    const std::optional<RegisterReply> reply = readRegister(line);
    if (!reply || reply->number != registerOf(model, Setting::Frequency) ||
        reply->fields.size() != 2 || reply->fields[0] > kLargestField || reply->fields[1] > 4) {
        return std::nullopt;
    }
    // The value's step as a power of ten of a micro-hertz: below it, the
    // value is rounded to the micro-hertz.
    int stepPowerOfTen = model.resolutionPowerOfTen + 6;
    if (reply->fields[1] >= 3) {
        // Multiplier 3 takes 3 from the power and 4 takes 6. With a resolution of -2 the power
        // starts at 4, so it becomes 1 or -2.
        stepPowerOfTen -= 3 * static_cast<int>(reply->fields[1] - 2);
    }
    const auto value = static_cast<std::int64_t>(reply->fields[0]);
    // A negative power means that the value is finer than a micro-hertz: at -2, 12345 is divided
    // by 100 and rounded to 123.
    return stepPowerOfTen >= 0 ? value * powerOfTen(stepPowerOfTen)
                               : stepsOf(value, -stepPowerOfTen);
}

std::optional<std::int64_t> readAmplitude(std::string_view line, const GeneratorModel& model)
{
    const auto millivolts = single(line, registerOf(model, Setting::Amplitude));
    return millivolts ? std::optional(static_cast<std::int64_t>(*millivolts) * 1000) : std::nullopt;
}

std::optional<std::int64_t> readOffset(std::string_view line, const GeneratorModel& model)
{
    const auto code = single(line, registerOf(model, Setting::Offset));
    // The reverse of setOffset()'s code: 750 is 250 below the zero, at 10000 micro-volts each,
    // giving -2500000, or -2.5 V.
    return code ? std::optional((static_cast<std::int64_t>(*code) - kOffsetZero) * 10'000)
                : std::nullopt;
}

std::optional<std::pair<bool, bool>> readOutputs(std::string_view line, const GeneratorModel& model)
{
    const std::optional<RegisterReply> reply = readRegister(line);
    // Requiring two fields of 0 or 1 is what lets identification tell an outputs register from one
    // holding some other number.
    if (!reply || reply->number != registerOf(model, Setting::Output) ||
        reply->fields.size() != 2 || reply->fields[0] > 1 || reply->fields[1] > 1) {
        return std::nullopt;
    }
    return std::pair(reply->fields[0] == 1, reply->fields[1] == 1);
}

std::optional<int> readWaveform(std::string_view line, const GeneratorModel& model)
{
    const auto index = single(line, registerOf(model, Setting::Waveform));
    // The bound is checked on the unsigned value before it is narrowed to int.
    return index && *index < 100 ? std::optional(static_cast<int>(*index)) : std::nullopt;
}

} // namespace jds

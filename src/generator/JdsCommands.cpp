/*
 * Builds the text of JDS6600-family commands from a model's register base and step sizes. The
 * setters round a value to the model's step, check its range and pass the digits to write(), and
 * registerOf() supplies the register number for both writes and reads. Nothing is sent here: the
 * caller gets a GeneratorCommand, or nothing when the value cannot be expressed.
 */
#include "JdsCommands.h"

#include "DecimalText.h"
#include "Resolution.h"

#include <string>

namespace jds {
namespace {

constexpr std::int64_t kLargestValue = 999'999'999'999; // twelve digits

GeneratorCommand write(int number, const std::string& fields)
{
    // The true marks a write, which IdentificationSteps::sendAgain() refuses to repeat.
    return {":w" + paddedDigits(number, 2) + "=" + fields + ".\r\n", true};
}

} // namespace

int registerOf(const GeneratorModel& model, Setting setting)
{
    // Distances from the outputs register: the frequency is register 23 with a base of 20, and 13
    // with a base of 10.
    constexpr std::pair<Setting, int> kAfterOutputs[] = {
        {Setting::Output, 0},    {Setting::Waveform, 1}, {Setting::Frequency, 3},
        {Setting::Amplitude, 5}, {Setting::Offset, 7},
    };
    for (const auto& [kind, after] : kAfterOutputs) {
        if (kind == setting) {
            return model.registerBase + after;
        }
    }
    return model.registerBase;
}

std::optional<GeneratorCommand> setFrequency(const GeneratorModel& model, std::int64_t microhertz)
{
    // With a resolution of -2 the step is 10^4 micro-hertz, so 1 kHz (10^9) becomes 100000.
    const std::int64_t value = stepsOf(microhertz, model.resolutionPowerOfTen + 6);
    // The sign is tested on the input because a small negative frequency could round to 0 and
    // pass.
    if (microhertz < 0 || value > kLargestValue) {
        return std::nullopt;
    }
    return write(registerOf(model, Setting::Frequency), std::to_string(value) + ",0");
}

GeneratorCommand setSine(const GeneratorModel& model)
{
    return write(registerOf(model, Setting::Waveform), "0");
}

std::optional<GeneratorCommand> setAmplitude(const GeneratorModel& model, std::int64_t microvolts)
{
    const std::int64_t millivolts = stepsOf(microvolts, model.amplitudeStepPowerOfTen);
    if (microvolts < 0) {
        return std::nullopt;
    }
    return write(registerOf(model, Setting::Amplitude), std::to_string(millivolts));
}

std::optional<GeneratorCommand> setOffset(const GeneratorModel& model, std::int64_t microvolts)
{
    // With a step power of 4, -2.5 V is -250 steps and gives code 750; -10 V gives 0, the lowest
    // code accepted.
    const std::int64_t code = stepsOf(microvolts, model.offsetStepPowerOfTen) + kOffsetZero;
    if (code < 0 || code > kLargestValue) {
        return std::nullopt;
    }
    return write(registerOf(model, Setting::Offset), std::to_string(code));
}

GeneratorCommand setOutputs(const GeneratorModel& model, bool channel1, bool channel2)
{
    return write(registerOf(model, Setting::Output),
                 std::string(channel1 ? "1" : "0") + "," + (channel2 ? "1" : "0"));
}

GeneratorCommand read(const GeneratorModel& model, Setting setting)
{
    return readRegister(registerOf(model, setting));
}

GeneratorCommand readRegister(int number)
{
    return {":r" + paddedDigits(number, 2) + "=0.\r\n", false};
}

} // namespace jds

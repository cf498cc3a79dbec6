/*
 * Presents a generator's driver as a general frequency line. A frequency is checked here, and
 * rounded if the model is known, before it goes to the driver, whose refusals are turned into a
 * SetOutcome. The unit is looked up in the driver on each call, so the range follows as soon as a
 * model is found or dropped.
 */
#include "GeneratorFrequencyLine.h"

#include "GeneratorDriver.h"
#include "LinePort.h"
#include "ModelTable.h"
#include "Resolution.h"

#include <algorithm>

namespace {

// The range a choice allows before its unit has told its model: the named
// model's, or the widest and finest of the family's.
LineRange rangeOfChoice(const GeneratorChoice& choice)
{
    if (choice.named) {
        return {0, choice.named->maximumMicrohertz, choice.named->resolutionPowerOfTen};
    }
    // The highest maximum and the finest step may come from different models: steps of 0.01 Hz and
    // 0.001 Hz, powers -2 and -3, give -3. Starting from 0, the step is never coarser than 1 Hz.
    LineRange widest{0, 0, 0};
    for (const GeneratorModel& model : generatorModels()) {
        if (model.family == choice.family) {
            widest.highestMicrohertz = std::max(widest.highestMicrohertz, model.maximumMicrohertz);
            widest.resolutionPowerOfTen =
                std::min(widest.resolutionPowerOfTen, model.resolutionPowerOfTen);
        }
    }
    return widest;
}

} // namespace

GeneratorFrequencyLine::GeneratorFrequencyLine(GeneratorDriver& driver, const LinePort& port,
                                               GeneratorChoice choice)
    : m_driver(driver), m_port(port), m_choice(choice)
{
}

LineRange GeneratorFrequencyLine::frequencyRange() const
{
    if (const auto& unit = m_driver.unit()) {
        return {0, unit->maximumMicrohertz, unit->model->resolutionPowerOfTen};
    }
    return rangeOfChoice(m_choice);
}

std::variant<std::int64_t, OutOfRange>
GeneratorFrequencyLine::settable(std::int64_t microhertz) const
{
    // Rounded once, to the step of the model found: before the unit has
    // told it, the driver rounds the value asked for once it knows.
    const LineRange range = frequencyRange();
    // The resolution is a power of ten in hertz, and adding 6 turns it into micro-hertz: -2, or
    // 0.01 Hz, becomes 4, a step of 10000 micro-hertz. 1000.01 Hz is then 100001 steps.
    const int step = range.resolutionPowerOfTen + 6;
    const std::int64_t value =
        m_driver.unit() ? stepsOf(microhertz, step) * powerOfTen(step) : microhertz;
    if (checkFrequency(value, range.highestMicrohertz) != RangeCheck::Within) {
        return OutOfRange{};
    }
    return value;
}

std::optional<SetOutcome> GeneratorFrequencyLine::setFrequency(std::int64_t microhertz,
                                                               Listener listener)
{
    const auto value = settable(microhertz);
    if (const auto* refused = std::get_if<OutOfRange>(&value)) {
        return *refused;
    }
    GeneratorDriver::Listener setting;
    // An empty written is left empty, so that the driver's own test skips it; a wrapper around it
    // would look callable.
    if (listener.written) {
        setting.written = [written = std::move(listener.written)](const GeneratorWritten& sent) {
            written(sent);
        };
    }
    setting.done = [done = std::move(listener.done)](const GeneratorFate& fate) {
        if (done) {
            done(fate);
        }
    };
    // No refusal means only that the frequency was queued; the outcome comes later through done.
    if (auto refusal = m_driver.submit(GeneratorSetting::Frequency, std::get<std::int64_t>(value),
                                       std::move(setting))) {
        return refusalOutcome(*refusal);
    }
    return std::nullopt;
}

std::optional<std::int64_t> GeneratorFrequencyLine::latestMicrohertz() const
{
    return m_driver.latestFrequency();
}

std::uint64_t GeneratorFrequencyLine::submissions() const
{
    return m_driver.submissions();
}

std::string GeneratorFrequencyLine::lineDevice() const
{
    return m_port.device();
}

/*
 * Lays out a frequency sweep and reads its settings from text. A plan computes each frequency from
 * its index, and the two readers use readNumber and reject values a sweep cannot use.
 */
#include "SweepPlan.h"

#include "NumberReader.h"

#include <cstdlib>

// stepHz must be positive, since it divides and the direction comes from start and stop. From 100
// to 350 by 100 gives 250 / 100 + 1 = 3 points, ending at 300.
SweepPlan::SweepPlan(std::int64_t startHz, std::int64_t stopHz, std::int64_t stepHz)
    : m_startHz(startHz), m_signedStepHz(stopHz < startHz ? -stepHz : stepHz),
      m_count(std::llabs(stopHz - startHz) / stepHz + 1)
{
}

std::int64_t SweepPlan::frequencyAt(std::int64_t index) const
{
    return m_startHz + index * m_signedStepHz;
}

// Returns the index of the first text refused; settings before it are already stored.
std::optional<std::size_t> readSweepFrequencies(const std::array<std::string_view, 3>& texts,
                                                SweepSettings& settings)
{
    std::int64_t* const targets[] = {&settings.startHz, &settings.stopHz, &settings.stepHz};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto read = readNumber(texts[i], notation::kHertz);
        const auto* number = std::get_if<ExactNumber>(&read);
        // Tested after rounding, so a step of "0.4" becomes 0 and is refused.
        if (!number || (targets[i] == &settings.stepHz && number->rounded() < 1)) {
            return i;
        }
        *targets[i] = number->rounded();
    }
    return std::nullopt;
}

std::optional<std::chrono::microseconds> readDwell(std::string_view text)
{
    static constexpr std::int64_t kHourUs = 3'600'000'000;
    const auto read = readNumber(text, notation::kMicroseconds);
    const auto* number = std::get_if<ExactNumber>(&read);
    if (!number || number->rounded() < 0 || number->rounded() > kHourUs) {
        return std::nullopt;
    }
    return std::chrono::microseconds(number->rounded());
}

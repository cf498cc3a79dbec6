#include "SweepPlan.h"

#include "HertzText.h"

#include <cstdlib>

SweepPlan::SweepPlan(std::int64_t startHz, std::int64_t stopHz, std::int64_t stepHz)
    : m_startHz(startHz), m_signedStepHz(stopHz < startHz ? -stepHz : stepHz),
      m_count(std::llabs(stopHz - startHz) / stepHz + 1)
{
}

std::int64_t SweepPlan::frequencyAt(std::int64_t index) const
{
    return m_startHz + index * m_signedStepHz;
}

std::optional<std::size_t> readSweepFrequencies(const std::array<std::string_view, 3>& texts,
                                                SweepSettings& settings)
{
    double* const targets[] = {&settings.startHz, &settings.stopHz, &settings.stepHz};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<double> hertz = readHertzWithUnit(texts[i]);
        if (!hertz || (targets[i] == &settings.stepHz && *hertz < 1)) {
            return i;
        }
        *targets[i] = *hertz;
    }
    return std::nullopt;
}

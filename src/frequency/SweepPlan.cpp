#include "SweepPlan.h"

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

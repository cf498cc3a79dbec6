#pragma once

#include <cstdint>

// The frequencies of one pass of a sweep: start, then a step at a time
// towards stop (downwards when stop is below start), never past it.
class SweepPlan
{
public:
    SweepPlan(std::int64_t startHz, std::int64_t stopHz, std::int64_t stepHz);

    std::int64_t count() const { return m_count; }
    std::int64_t frequencyAt(std::int64_t index) const;
    std::int64_t lastHz() const { return frequencyAt(m_count - 1); }

private:
    std::int64_t m_startHz;
    std::int64_t m_signedStepHz;
    std::int64_t m_count;
};

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

// What a sweep is asked to do, from the command line or the window.
struct SweepSettings
{
    double startHz = 0;
    double stopHz = 0; // below start: downwards
    double stepHz = 0; // 1 Hz at least, once read
    std::chrono::microseconds dwell{100'000};
    int repeat = 1; // 0: until stopped
};

// Start, stop and step as the user typed them (units as --set takes them)
// into settings; nothing, or the index of the first that is no frequency,
// or a step under 1 Hz.
std::optional<std::size_t> readSweepFrequencies(const std::array<std::string_view, 3>& texts,
                                                SweepSettings& settings);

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

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

// What a sweep is asked to do, from the command line or the window.
struct SweepSettings
{
    std::int64_t startHz = 0;
    std::int64_t stopHz = 0; // below start: downwards
    std::int64_t stepHz = 0; // 1 Hz at least, once read
    std::chrono::microseconds dwell{100'000};
    int repeat = 1; // 0: until stopped
};

// Start, stop and step as the user typed them (units as --set takes them,
// rounded to the hertz as --set rounds) into settings; nothing, or the index
// of the first that is no frequency, or a step under 1 Hz.
std::optional<std::size_t> readSweepFrequencies(const std::array<std::string_view, 3>& texts,
                                                SweepSettings& settings);

// A dwell typed by the user: "100ms", "0.5s", or a bare number of
// milliseconds, to the microsecond; from 0 up to an hour.
std::optional<std::chrono::microseconds> readDwell(std::string_view text);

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

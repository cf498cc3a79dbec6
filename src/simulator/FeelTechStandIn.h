#pragma once

#include "StandInModels.h"
#include "TakenCommand.h"

#include <cstdint>
#include <string_view>

// A FeelTech unit's channel 1 as the public descriptions tell it: three
// letters and a value, LF; a write answered by LF alone, a read by its value
// and LF, anything else silently ignored. WMF's number is read in the
// variant's format, and a frequency above the maximum is clamped to it.
class FeelTechStandIn
{
public:
    explicit FeelTechStandIn(const StandInModel& model) : m_model(model) {}

    TakenCommand take(std::string_view line);

private:
    TakenCommand set(std::string_view command, std::string_view value, TakenCommand taken);
    TakenCommand read(std::string_view command, TakenCommand taken) const;
    bool tenthsWithoutPoint() const;

    const StandInModel& m_model;
    std::int64_t m_microhertz = 1'000'000'000; // 1 kHz
    std::int64_t m_tenthMillivolts = 50'000;   // 5 V
    std::int64_t m_millivolts = 0;
    bool m_output = false;
    int m_waveform = 0;
};

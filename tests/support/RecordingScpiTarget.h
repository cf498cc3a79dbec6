#pragma once

#include "ScpiTarget.h"

#include <cstdint>
#include <utility>
#include <vector>

// The synthesizer as a SCPI conversation reaches it, for the tests of what
// reads SCPI: records the frequencies it is given and answers each set at
// once, or when the test says so, or as a line that fails; it sweeps
// nothing.
struct RecordingScpiTarget final : ScpiTarget
{
    std::vector<std::int64_t> sets;
    bool answerLater = false;
    bool lineFails = false;
    std::vector<Done> unanswered;

    void setFrequency(std::int64_t hertz, Done done) override
    {
        sets.push_back(hertz);
        if (lineFails) {
            done(ScpiLineFault{"the port went away"});
        } else if (answerLater) {
            unanswered.push_back(std::move(done));
        } else {
            done(ScpiReachedLine{});
        }
    }
    std::int64_t frequency() const override { return sets.empty() ? 0 : sets.back(); }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override
    {
        return {0, 16'777'215};
    }
    void startSweep(const SweepSettings&, Done) override {}
    void stopSweep() override {}
    bool sweeping() const override { return false; }
};

#pragma once

#include "FrequencyLine.h"
#include "Identification.h"

class GeneratorDriver;
class LinePort;

// A generator's driver as every caller's line: the frequency of channel 1
// in micro-hertz, its range and resolution the model's once the unit has
// told it (or the user named it); before, the widest of the family's
// models, a finer value left for the driver to round once it knows the
// model (rounded twice, 1000.0051 Hz would come to the JDS6600's 1000.00).
class GeneratorFrequencyLine final : public FrequencyLine
{
public:
    GeneratorFrequencyLine(GeneratorDriver& driver, const LinePort& port, GeneratorChoice choice);

    LineRange frequencyRange() const override;
    std::variant<std::int64_t, OutOfRange> settable(std::int64_t microhertz) const override;
    std::optional<SetOutcome> setFrequency(std::int64_t microhertz, Listener listener) override;
    std::optional<std::int64_t> latestMicrohertz() const override;
    std::uint64_t submissions() const override;
    std::string lineDevice() const override;
    GeneratorDriver* generator() override { return &m_driver; }

private:
    GeneratorDriver& m_driver;
    const LinePort& m_port;
    GeneratorChoice m_choice;
};

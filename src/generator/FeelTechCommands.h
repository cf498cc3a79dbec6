#pragma once

#include "GeneratorCommand.h"
#include "GeneratorModel.h"

#include <cstdint>
#include <optional>

// FeelTech's commands for channel 1: three letters, the value, LF. The
// values are rounded to the unit's steps (halves to even).
namespace feeltech {

// WMF in the unit's format: "WMF00001000000000", or "WMF1000.000000" (the
// same for both formats with a point). Nothing when negative or beyond the
// format's digits.
std::optional<GeneratorCommand> setFrequency(FeelTechFormat format, std::int64_t microhertz);
GeneratorCommand setSine(); // WMW00
// WMA in volts with 4 decimals, "WMA2.5000"; nothing when negative.
std::optional<GeneratorCommand> setAmplitude(std::int64_t microvolts);
// WMO in volts with 3 decimals, "WMO-1.500".
GeneratorCommand setOffset(std::int64_t microvolts);
GeneratorCommand setOutput(bool on); // WMN1, WMN0

enum class Read
{
    Frequency, // RMF
    Waveform,  // RMW
    Amplitude, // RMA
    Offset,    // RMO
    Output,    // RMN
    Model,     // UMO
};
GeneratorCommand read(Read what);

} // namespace feeltech

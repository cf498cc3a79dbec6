#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The two families of serial DDS function generators orlend drives besides
// its own synthesizer's frame.
enum class GeneratorFamily
{
    FeelTech, // FY6600, FY6800, FY6900, FY2300, FY6300, FY8300
    Jds6600,  // JDS6600 and its relatives with the same framing
};

// How a FeelTech unit reads the number after WMF. Firmware differs even
// within one model, so the unit is asked (Identification) rather than told.
enum class FeelTechFormat
{
    MicrohertzDigits, // 14 digits of micro-hertz: "00001000000000" is 1 kHz
    HertzWithPoint,   // hertz, a point and 6 decimals: "1000.000000"
    // As above, with a ninth digit before the point (the 100 MHz unit); it
    // reads a number without a point as tenths, so a point is always sent.
    HertzWithPointNineDigits,
};

// What orlend sets on channel 1 of a generator. Values: a frequency in
// micro-hertz, an amplitude (peak to peak) and an offset in micro-volts, the
// output 1 on and 0 off, the waveform's index (0, sine).
enum class GeneratorSetting
{
    Output,
    Waveform,
    Frequency,
    Amplitude,
    Offset,
};

struct VoltageLimits
{
    std::int64_t lowestMicrovolts = 0;
    std::int64_t highestMicrovolts = 0;
};

// One model as the public descriptions of its protocol know it. Frequencies
// are in micro-hertz and voltages in micro-volts throughout, the finest steps
// any of these units takes.
struct GeneratorModel
{
    std::string_view name;      // as the user names it after the family: "fy6900-100m"
    std::string_view shownName; // as a person reads it: "FY6900-100M"
    GeneratorFamily family;

    // FeelTech: what the model's UMO answer starts with, and from which
    // maximum on (its "-NNM" suffix) the answer means this row.
    std::string_view modelPrefix;
    std::int64_t fromMaximumMicrohertz = 0;
    // FeelTech: the format reports give for the model; the unit is probed.
    FeelTechFormat reportedFormat = FeelTechFormat::HertzWithPoint;

    // JDS: the register of the outputs (20, or 10 on the shifted maps);
    // waveform, frequency, amplitude and offset follow it.
    int registerBase = 0;

    // The frequency's step, as a power of ten of a hertz (-6: 1 µHz).
    int resolutionPowerOfTen = -6;
    // What a set's read-back is compared at, as a power of ten of a hertz.
    int comparisonPowerOfTen = -6;
    // The maximum when the unit does not tell it.
    std::int64_t maximumMicrohertz = 0;

    // The steps of amplitude and offset, as powers of ten of a micro-volt.
    int amplitudeStepPowerOfTen = 2;
    int offsetStepPowerOfTen = 3;
    std::optional<std::int64_t> highestAmplitudeMicrovolts;
    std::optional<VoltageLimits> offsetLimits;
};

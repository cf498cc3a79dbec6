#include "ModelTable.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::int64_t kMegahertz = 1'000'000'000'000; // in micro-hertz
constexpr std::int64_t kVolt = 1'000'000;              // in micro-volts

using enum GeneratorFamily;
using enum FeelTechFormat;

// The FY6900's limits (SQDToolz); the other FeelTech models' are not public.
constexpr std::optional<std::int64_t> kFy6900Amplitude = 20 * kVolt;
constexpr std::optional<VoltageLimits> kFy6900Offset = VoltageLimits{-12 * kVolt, 12 * kVolt};
// Register 27's 1–1999; the PSG9080's doc goes up to 2500, +15 V.
constexpr VoltageLimits kJdsOffset{-9'990'000, 9'990'000};
constexpr VoltageLimits kPsgOffset{-9'990'000, 15 * kVolt};

// A FeelTech row: micro-hertz steps, amplitude in 0.1 mV, offset in 1 mV.
constexpr GeneratorModel feelTech(std::string_view name, std::string_view shown,
                                  std::string_view prefix, std::int64_t fromMaximum,
                                  FeelTechFormat format, std::int64_t maximum, int comparison,
                                  std::optional<std::int64_t> amplitude = std::nullopt,
                                  std::optional<VoltageLimits> offset = std::nullopt)
{
    return {.name = name,
            .shownName = shown,
            .family = FeelTech,
            .modelPrefix = prefix,
            .fromMaximumMicrohertz = fromMaximum,
            .reportedFormat = format,
            .resolutionPowerOfTen = -6,
            .comparisonPowerOfTen = comparison,
            .maximumMicrohertz = maximum,
            .amplitudeStepPowerOfTen = 2,
            .offsetStepPowerOfTen = 3,
            .highestAmplitudeMicrovolts = amplitude,
            .offsetLimits = offset};
}

// A JDS row: amplitude in 1 mV, offset in 10 mV.
constexpr GeneratorModel jds(std::string_view name, std::string_view shown, int registerBase,
                             int resolution, std::int64_t maximum, VoltageLimits offset)
{
    return {.name = name,
            .shownName = shown,
            .family = Jds6600,
            .modelPrefix = {},
            .registerBase = registerBase,
            .resolutionPowerOfTen = resolution,
            .comparisonPowerOfTen = resolution,
            .maximumMicrohertz = maximum,
            .amplitudeStepPowerOfTen = 3,
            .offsetStepPowerOfTen = 4,
            .highestAmplitudeMicrovolts = std::nullopt,
            .offsetLimits = offset};
}

// Sources: the vendors' protocol documents and the drivers' reports (see
// docs/generators.md). A maximum is the row's when the unit does not say:
// FeelTech's UMO answer and the JDS's register 00 say it on the unit.
constexpr GeneratorModel kModels[] = {
    feelTech("fy6600", "FY6600", "FY6600", 0, MicrohertzDigits, 60 * kMegahertz, -6),
    feelTech("fy6800", "FY6800", "FY6800", 0, MicrohertzDigits, 60 * kMegahertz, -6),
    feelTech("fy6900", "FY6900", "FY6900", 0, HertzWithPoint, 60 * kMegahertz, -6, kFy6900Amplitude,
             kFy6900Offset),
    feelTech("fy6900-100m", "FY6900-100M", "FY6900", 100 * kMegahertz, HertzWithPointNineDigits,
             100 * kMegahertz, -6, kFy6900Amplitude, kFy6900Offset),
    // Its read-back's fraction is not the one set: compared to the hertz.
    feelTech("fy2300", "FY2300", "FY23", 0, MicrohertzDigits, 50 * kMegahertz, 0),
    feelTech("fy6300", "FY6300", "FY6300", 0, HertzWithPoint, 50 * kMegahertz, -6),
    feelTech("fy8300", "FY8300", "FY8300", 0, HertzWithPoint, 20 * kMegahertz, -6),
    jds("jds6600", "JDS6600", 20, -2, 60 * kMegahertz, kJdsOffset),
    jds("koolertron80", "Koolertron 80 MHz", 10, -2, 80 * kMegahertz, kJdsOffset),
    jds("psg9080", "PSG9080", 10, -3, 80 * kMegahertz, kPsgOffset),
};

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

constexpr std::pair<GeneratorFamily, std::string_view> kFamilies[] = {
    {FeelTech, "feeltech"},
    {Jds6600, "jds6600"},
};

} // namespace

std::span<const GeneratorModel> generatorModels()
{
    return kModels;
}

const GeneratorModel* findGeneratorModel(GeneratorFamily family, std::string_view name)
{
    const auto found = std::ranges::find_if(kModels, [&](const GeneratorModel& model) {
        return model.family == family && sameIgnoringCase(model.name, name);
    });
    return found == std::end(kModels) ? nullptr : found;
}

std::optional<GeneratorFamily> findGeneratorFamily(std::string_view name)
{
    for (const auto& [family, familyText] : kFamilies) {
        if (sameIgnoringCase(familyText, name)) {
            return family;
        }
    }
    return std::nullopt;
}

std::string_view familyName(GeneratorFamily family)
{
    return std::ranges::find(kFamilies, family,
                             &std::pair<GeneratorFamily, std::string_view>::first)
        ->second;
}

#include "StandInModels.h"

#include "ModelTable.h"

#include <algorithm>
#include <array>

namespace {

using enum FeelTechFormat;

const GeneratorModel* row(GeneratorFamily family, std::string_view name)
{
    return findGeneratorModel(family, name);
}

// modelRow is apart from name because two variants can share one row: fy6900-old-firmware uses the
// fy6900 row and differs from that variant in its number format.
StandInModel feelTech(std::string_view name, std::string_view modelRow, std::string_view answer,
                      FeelTechFormat format, int outputOn, bool fractionReadsOff = false)
{
    return {.name = name,
            .model = row(GeneratorFamily::FeelTech, modelRow),
            .modelAnswer = answer,
            .format = format,
            .outputOnAnswer = outputOn,
            .fractionReadsOff = fractionReadsOff};
}

// Offset codes count hundredths of a volt, with 1000 at 0 V, so a highest code of 1999 is 9.99 V
// and 2500 is 15 V.
StandInModel jds(std::string_view name, int outputsRegister, std::int64_t microhertzPerValue,
                 bool zeroPadded, std::int64_t highestOffsetCode)
{
    return {.name = name,
            .model = row(GeneratorFamily::Jds6600, name),
            .modelAnswer = {},
            .outputsRegister = outputsRegister,
            .microhertzPerValue = microhertzPerValue,
            .zeroPadded = zeroPadded,
            .highestOffsetCode = highestOffsetCode};
}

const auto& table()
{
    // The UMO answers of models the reports give no answer of are shaped as
    // the FY6900's and FY6300's are; the FY6800's and FY6600's "on" is
    // taken as the FY2300's 255, so that both answers are stood in for.
    static const std::array models{
        feelTech("fy6900", "fy6900", "FY6900-60M", HertzWithPoint, 1),
        feelTech("fy6900-100m", "fy6900-100m", "FY6900-100M", HertzWithPointNineDigits, 1),
        // Firmware before late 2024 took the 14 digits.
        feelTech("fy6900-old-firmware", "fy6900", "FY6900-60M", MicrohertzDigits, 1),
        feelTech("fy6800", "fy6800", "FY6800-60M", MicrohertzDigits, 255),
        feelTech("fy6600", "fy6600", "FY6600-60M", MicrohertzDigits, 255),
        feelTech("fy2300", "fy2300", "FY2350H", MicrohertzDigits, 255, true),
        feelTech("fy6300", "fy6300", "FY6300-50M", HertzWithPoint, 255),
        feelTech("fy8300", "fy8300", "FY8300S-20M", HertzWithPoint, 255),
        jds("jds6600", 20, 10'000, false, 1999),
        jds("koolertron80", 10, 10'000, false, 1999),
        jds("psg9080", 10, 1'000, true, 2500),
    };
    return models;
}

} // namespace

std::span<const StandInModel> standInModels()
{
    return table();
}

// An empty name matches every variant of the family, so the table's order picks the default:
// fy6900 for FeelTech, jds6600 for the JDS family. The family is read through the row pointer, so
// each entry needs a row that exists.
const StandInModel* findStandInModel(GeneratorFamily family, std::string_view name)
{
    const auto& models = table();
    const auto found = std::ranges::find_if(models, [&](const StandInModel& model) {
        return model.model->family == family && (name.empty() || model.name == name);
    });
    return found == models.end() ? nullptr : &*found;
}

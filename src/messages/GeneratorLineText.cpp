/*
 * Words what the user is told of a generator: the model found, the frequency it holds, a frequency
 * above its maximum, and a setting its line failed. The functions keep no state; each builds its
 * text from its arguments. Frequencies come in as whole microhertz and are turned into MHz for a
 * model's limits, or into grouped hertz with decimals for the value held. lineFailure sorts a fate
 * by its kind and leaves the wording to notIdentified and lineError.
 */
#include "GeneratorLineText.h"

#include "DecimalText.h"
#include "FrequencyFrame.h"
#include "Resolution.h"
#include "Translations.h"

#include <algorithm>

namespace GeneratorLineText {

namespace {

const char* familyName(GeneratorFamily family)
{
    switch (family) {
    case GeneratorFamily::FeelTech:
        return "FeelTech";
    case GeneratorFamily::Jds6600:
        return "JDS6600";
    }
    return "";
}

std::string notIdentified(const NotIdentified& failure, const std::string& device)
{
    const char* family = familyName(failure.family);
    switch (failure.failure) {
    case IdentificationFailure::NoAnswer:
        return filled(translate("GeneratorLineText",
                                "%2 に %1 の応答がありません。\n"
                                "発振器の電源とケーブル、選んだ発振器の種類を確認してください。"),
                      family, device);
    case IdentificationFailure::UnknownModel:
        return filled(translate("GeneratorLineText",
                                "%2 の %1 は、知らない機種「%3」と答えました。\n"
                                "機種を名前で選んでください（例: feeltech:fy6900）。"),
                      family, device, failure.modelName);
    case IdentificationFailure::NoFrequencyFormat:
        return filled(
            translate("GeneratorLineText",
                      "%2 の %1 は、書いた周波数をどちらの形式でも読み返しませんでした。"),
            family, device);
    }
    return {};
}

std::string lineError(LineFault fault, const std::string& device)
{
    switch (fault) {
    case LineFault::Silence:
        return filled(
            translate(
                "GeneratorLineText",
                "%1 の発振器が時間内に応答しません。\n"
                "設定されたかどうかは分かりません。ケーブルと発振器の電源を確認してください。"),
            device);
    case LineFault::Garbage:
        return filled(
            translate("GeneratorLineText",
                      "%1 の発振器の応答が読めません。\n設定されたかどうかは分かりません。"),
            device);
    case LineFault::Contradiction:
        return filled(translate("GeneratorLineText",
                                "%1 の発振器は、設定した値と違う値を読み返しました。\n"
                                "設定は反映されていません。"),
                      device);
    }
    return {};
}

} // namespace

std::string modelFound(const IdentifiedGenerator& unit, const std::string& device)
{
    // The name the unit gave wins. Without one the model's own shown name is used, so unit.model
    // must point to a model whenever modelName is empty.
    const QString model = QString::fromStdString(
        unit.modelName.empty() ? std::string(unit.model->shownName) : unit.modelName);
    // A megahertz is 1e12 microhertz: 60,000,000,000,000 becomes "60". The 'g' format drops
    // trailing zeros, and 12 significant digits keep a fractional limit readable.
    const QString megahertz = QString::number(double(unit.maximumMicrohertz) / 1e12, 'g', 12);
    const std::string found =
        unit.maximumToldByUnit
            ? filled(translate("GeneratorLineText", "%1 の発振器は %2 です（最高 %3 MHz）。"),
                     device, model, megahertz)
            : filled(translate("GeneratorLineText",
                               "%1 の発振器は %2 です（最高 %3 MHz は機種の値で、"
                               "発振器は答えませんでした）。"),
                     device, model, megahertz);
    // The two cases decided by the padding of the replies rest on a guess between like models, so
    // they add how to choose the other one; a model named by the user or told by the unit needs no
    // such line.
    switch (unit.choice) {
    case ModelChoice::ZeroPaddedReplies:
        return found + '\n' +
               filled(
                   translate("GeneratorLineText",
                             "応答がゼロで埋められているので PSG9080 としました。"
                             "80 MHz の Koolertron なら jds6600:koolertron80 を選んでください。"));
    case ModelChoice::UnpaddedReplies:
        return found + '\n' +
               filled(translate("GeneratorLineText",
                                "応答がゼロで埋められていないので 80 MHz の Koolertron としました。"
                                "PSG9080 なら jds6600:psg9080 を選んでください。"));
    case ModelChoice::NamedByUser:
    case ModelChoice::ToldByUnit:
        break;
    }
    return found;
}

std::string holding(std::int64_t microhertz, int resolutionPowerOfTen,
                    std::string_view groupSeparator)
{
    // A resolution of -2 (0.01 Hz) gives 2 decimals; one of 0 or above gives none. It must not go
    // below -6, as powerOfTen(6 - decimals) would then get a negative exponent.
    const int decimals = std::max(0, -resolutionPowerOfTen);
    // Counted in whole steps of the last decimal shown, so no floating point rounds the value.
    // With 2 decimals, 1,000,020,000 microhertz is 100,002 steps; divided by the scale of 100 that
    // is 1,000 and a rest of 2, shown as "1,000.02". Anything finer than a step is cut off.
    const std::int64_t steps = microhertz / powerOfTen(6 - decimals);
    const std::int64_t scale = powerOfTen(decimals);
    std::string text = groupedDigits(steps / scale, groupSeparator);
    if (decimals > 0) {
        // Only the part from the decimal point on is wanted, since the whole hertz already stand
        // in text; substr(1) drops the leading zero.
        text += decimalText(steps % scale, decimals).substr(1); // ".02"
    }
    return filled(translate("GeneratorLineText", "%1Hzを出力中"), text);
}

std::string outOfRange(std::int64_t highestMicrohertz)
{
    return filled(translate("GeneratorLineText", "%1MHzを超える周波数は設定できません！"),
                  QString::number(double(highestMicrohertz) / 1e12, 'g', 12));
}

std::optional<std::string> lineFailure(const GeneratorFate& fate)
{
    switch (fate.kind) {
    case GeneratorFate::Kind::NotIdentified:
        return notIdentified(*fate.unidentified, fate.device);
    case GeneratorFate::Kind::Stalled:
        // A stall carries no fault of its own to read, so it is told as silence.
        return lineError(LineFault::Silence, fate.device);
    case GeneratorFate::Kind::LineError:
        return lineError(*fate.fault, fate.device);
    case GeneratorFate::Kind::Holds:
    case GeneratorFate::Kind::Lost:
    case GeneratorFate::Kind::Refused:
        break;
    }
    return std::nullopt;
}

} // namespace GeneratorLineText

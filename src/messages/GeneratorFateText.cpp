/*
 * Words the failure of a generator's line for the user. lineFailure picks by the kind of fate: a
 * unit that was not identified goes to notIdentified, a stall or a line error to lineError, and
 * the remaining kinds give nothing. The two helpers choose a sentence by the exact failure and
 * fill in the device, and notIdentified also names the family.
 */
#include "GeneratorFateText.h"

#include "Translations.h"

namespace GeneratorFateText {

namespace {

const char* familyName(GeneratorFamily family)
{
    // There is no default, so a compiler that warns of unhandled enumerators points here when a
    // family is added.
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
        // The arguments count from %1 in the order they are passed, family then device; the
        // sentence uses them in reverse, and a translation may order them as its grammar needs.
        return filled(translate("GeneratorFateText",
                                "%2 に %1 の応答がありません。\n"
                                "発振器の電源とケーブル、選んだ発振器の種類を確認してください。"),
                      family, device);
    case IdentificationFailure::UnknownModel:
        return filled(translate("GeneratorFateText",
                                "%2 の %1 は、知らない機種「%3」と答えました。\n"
                                "機種を名前で選んでください（例: feeltech:fy6900）。"),
                      family, device, failure.modelName);
    case IdentificationFailure::NoFrequencyFormat:
        return filled(
            translate("GeneratorFateText",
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
                "GeneratorFateText",
                "%1 の発振器が時間内に応答しません。\n"
                "設定されたかどうかは分かりません。ケーブルと発振器の電源を確認してください。"),
            device);
    case LineFault::Garbage:
        return filled(
            translate("GeneratorFateText",
                      "%1 の発振器の応答が読めません。\n設定されたかどうかは分かりません。"),
            device);
    case LineFault::Contradiction:
        return filled(translate("GeneratorFateText",
                                "%1 の発振器は、設定した値と違う値を読み返しました。\n"
                                "設定は反映されていません。"),
                      device);
    }
    return {};
}

} // namespace

std::optional<std::string> lineFailure(const GeneratorFate& fate)
{
    switch (fate.kind) {
    case GeneratorFate::Kind::NotIdentified:
        // The kind decides which member may be read: unidentified must be set for NotIdentified,
        // and fault for LineError.
        return notIdentified(*fate.unidentified, fate.device);
    case GeneratorFate::Kind::Stalled:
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

} // namespace GeneratorFateText

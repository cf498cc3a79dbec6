/*
 * Words the reasons why a frequency was not set, and the status line for one that was. refusal is
 * the way in for a whole SetOutcome: it picks the function for the alternative held, and those
 * functions can also be called alone. Texts that a switch chooses are only marked there and
 * translated afterwards. The functions share no state, only the helpers for field labels and
 * grouped digits.
 */
#include "SetOutcomeText.h"

#include "Translations.h"

namespace SetOutcomeText {

namespace {

// The labels are unit symbols and are not translated. The return after the switch serves a value
// that matches no enumerator, so the result is never null.
const char* fieldLabel(FieldName field)
{
    switch (field) {
    case FieldName::MHz:
        return "MHz";
    case FieldName::KHz:
        return "kHz";
    case FieldName::Hz:
        return "Hz";
    }
    return "";
}

} // namespace

std::string title()
{
    return filled(translate("SetOutcomeText", "DDS周波数設定エラー"));
}

std::string outOfRange()
{
    return filled(translate("SetOutcomeText", "16.777216Hz以上は設定できません！"));
}

std::string status(std::int32_t frequencyHz, std::string_view localeGroupSeparator)
{
    // 0 Hz shows no digits at all.
    return filled(translate("SetOutcomeText", "%1Hzを出力中"),
                  frequencyHz == 0 ? std::string()
                                   : groupedDigits(frequencyHz, localeGroupSeparator));
}

// The separator is a fixed comma here, while status takes the locale's: 7074000 gives
// "7,074,000Hz" whatever the locale. The argument has 64 bits because outOfRangeThrough passes
// values that may lie far beyond the synthesizer's range.
std::string groupedHertz(std::int64_t hertz)
{
    // Japanese writes the unit close up, English with a blank, as the
    // status line does.
    return filled(translate("SetOutcomeText", "%1Hz"), groupedDigits(hertz, ","));
}

// Shows both frequencies, since the dial alone may look settable: the setup is what moves it out
// of range. The limit is written out in the sentence and must be changed along with the range.
std::string outOfRangeThrough(std::int64_t dialHz, std::int64_t wireHz)
{
    return filled(translate("SetOutcomeText",
                            "ダイヤル %1 は DDS では %2 になり、設定できません。\n"
                            "DDSに設定できるのは 0Hz から 16,777,215Hz までです。"),
                  groupedHertz(dialHz), groupedHertz(wireHz));
}

// Takes the finished status line, not a frequency, and wraps it; call status first.
std::string withWire(const std::string& status, std::int32_t wireHz)
{
    return filled(translate("SetOutcomeText", "%1（DDS %2）"), status, groupedHertz(wireHz));
}

std::string fieldNotANumber(const FieldNotANumber& failure)
{
    // An empty field has its own sentence, because the other one quotes what was typed and would
    // show a pair of quotation marks with nothing between them.
    if (failure.empty) {
        return filled(translate("SetOutcomeText", "%1 の欄が空です。\n数値を入力してください。"),
                      fieldLabel(failure.field));
    }
    return filled(translate("SetOutcomeText", "%1 の欄の「%2」は数値ではありません。\n"
                                              "数字、符号（＋−）と小数点だけで入力してください。"),
                  fieldLabel(failure.field), failure.text);
}

std::string notAFrequency(const std::string& text)
{
    return filled(translate("SetOutcomeText",
                            "周波数「%1」は数値ではありません。\n"
                            "Hz の数値か、単位付き（7.074M、7074k）で指定してください。"),
                  text);
}

// Works in two steps: the switch picks a sentence by the kind of failure, then the return puts the
// device into it and adds the system's reason below. A new kind needs a case here, or the sentence
// stays empty.
std::string portNotOpened(const PortFailure& failure)
{
    const char* source = "";
    switch (failure.kind) {
    case PortFailure::Kind::NotFound:
        source = QT_TRANSLATE_NOOP("SetOutcomeText",
                                   "シリアルポート %1 が見つかりません。\n"
                                   "DDSをつないだポートと、その装置の接続を確認してください。");
        break;
    // Group membership is taken up at login, which is why the text asks for a new one after
    // adduser.
    case PortFailure::Kind::PermissionDenied:
        source = QT_TRANSLATE_NOOP(
            "SetOutcomeText",
            "シリアルポート %1 を開く権限がありません。\nユーザーを dialout グループに加え"
            "（sudo adduser $USER dialout）、ログインし直してください。");
        break;
    case PortFailure::Kind::InUse:
        source = QT_TRANSLATE_NOOP(
            "SetOutcomeText",
            "シリアルポート %1 はほかのプログラムが使用中です。\nそのプログラムを終了してから、"
            "もう一度実行してください。");
        break;
    // Kept apart from InUse because the remedy differs: no program is left to close, and the lock
    // file itself has to be deleted by someone with the right to do so.
    case PortFailure::Kind::StaleLockKept:
        source = QT_TRANSLATE_NOOP(
            "SetOutcomeText",
            "シリアルポート %1 の古いロックファイルを消せません。\nそのファイルを作ったプログラムは"
            "もう動いていません。ファイルの持ち主か管理者が消してから、"
            "もう一度実行してください。");
        break;
    case PortFailure::Kind::LockFailed:
        source = QT_TRANSLATE_NOOP(
            "SetOutcomeText",
            "シリアルポート %1 のロックファイルを作れません。\nロック用のディレクトリがいっぱいか、"
            "書き込めない状態です。空きを作ってから、もう一度実行してください。");
        break;
    case PortFailure::Kind::BadSettings:
        source =
            QT_TRANSLATE_NOOP("SetOutcomeText", "シリアルポート %1 に通信条件を設定できません。");
        break;
    case PortFailure::Kind::Other:
        source = QT_TRANSLATE_NOOP("SetOutcomeText", "シリアルポート %1 を開けません。");
        break;
    }
    // The inner call fills the device into the chosen sentence, whose only place is %1. The outer
    // template then has its own numbering: that whole sentence is its %1 and the reason its %2.
    return filled(translate("SetOutcomeText", "%1\n\n（システムの理由: %2）"),
                  filled(translate("SetOutcomeText", source), failure.device), failure.reason);
}

std::string refusal(const SetOutcome& outcome)
{
    // One overload for each outcome. std::visit needs a call that fits every alternative, so one
    // added to SetOutcome without a matching overload normally fails to compile.
    struct Text
    {
        // A frame that was sent is no refusal and gives an empty string, so callers should test
        // for success before showing a message.
        std::string operator()(const FrameSent&) const { return {}; }
        std::string operator()(const FieldNotANumber& failure) const
        {
            return fieldNotANumber(failure);
        }
        std::string operator()(const OutOfRange& refused) const
        {
            // through is set when a setup moved the dial, and both frequencies can then be named.
            // It is tested before it is dereferenced; without it the plain text is used.
            return refused.through
                       ? outOfRangeThrough(refused.through->dialHz, refused.through->wireHz)
                       : outOfRange();
        }
        std::string operator()(const PortFailure& failure) const { return portNotOpened(failure); }
        std::string operator()(const TransmitQueueFull&) const { return transmitQueueFull(); }
    };
    return std::visit(Text{}, outcome);
}

std::string transmitQueueFull()
{
    return filled(translate("SetOutcomeText",
                            "送信バッファがいっぱいです。DDSがデータを受け取っていません。\n"
                            "周波数は送信していません。ケーブルとDDSの電源を確認してください。"));
}

// Not reached through refusal; the caller asks for it directly. Here the data was handed over but
// did not get to the synthesizer, whereas transmitQueueFull says that nothing was sent.
std::string lineNotTakingData(const std::string& device)
{
    return filled(
        translate("SetOutcomeText",
                  "シリアルポート %1 がデータを受け取りません。\n周波数はDDSに届いていません。"
                  "ケーブルとDDSの電源を確認してください。"),
        device);
}

std::string noSettableDial()
{
    return filled(
        translate("SetOutcomeText",
                  "この補正・オフセット・逓倍では、0Hz からのどのダイヤル周波数も出力できません。"
                  "オフセットか逓倍を小さくしてください。"));
}

} // namespace SetOutcomeText

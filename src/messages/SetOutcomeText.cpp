#include "SetOutcomeText.h"

namespace SetOutcomeText {

namespace {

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

std::string groupedHertz(std::int64_t hertz)
{
    return groupedDigits(hertz, ",") + "Hz";
}

std::string outOfRangeThrough(std::int64_t dialHz, std::int64_t wireHz)
{
    return "ダイヤル " + groupedHertz(dialHz) + " は DDS では " + groupedHertz(wireHz) +
           " になり、設定できません。\nDDSに設定できるのは 0Hz から 16,777,215Hz までです。";
}

std::string withWire(const std::string& status, std::int32_t wireHz)
{
    return status + "（DDS " + groupedHertz(wireHz) + "）";
}

std::string fieldNotANumber(const FieldNotANumber& failure)
{
    const std::string field = std::string(fieldLabel(failure.field)) + " の欄";
    if (failure.empty) {
        return field + "が空です。\n数値を入力してください。";
    }
    return field + "の「" + failure.text +
           "」は数値ではありません。\n数字、符号（＋−）と小数点だけで入力してください。";
}

std::string notAFrequency(const std::string& text)
{
    return "周波数「" + text +
           "」は数値ではありません。\nHz の数値か、単位付き（7.074M、7074k）で指定してください。";
}

std::string portNotOpened(const PortFailure& failure)
{
    const std::string port = "シリアルポート " + failure.device;
    std::string text;
    switch (failure.kind) {
    case PortFailure::Kind::NotFound:
        text =
            port + " が見つかりません。\nDDSをつないだポートと、その装置の接続を確認してください。";
        break;
    case PortFailure::Kind::PermissionDenied:
        text = port + " を開く権限がありません。\nユーザーを dialout グループに加え"
                      "（sudo adduser $USER dialout）、ログインし直してください。";
        break;
    case PortFailure::Kind::InUse:
        text = port + " はほかのプログラムが使用中です。\nそのプログラムを終了してから、"
                      "もう一度実行してください。";
        break;
    case PortFailure::Kind::StaleLockKept:
        text = port + " の古いロックファイルを消せません。\nそのファイルを作ったプログラムは"
                      "もう動いていません。ファイルの持ち主か管理者が消してから、"
                      "もう一度実行してください。";
        break;
    case PortFailure::Kind::LockFailed:
        text = port + " のロックファイルを作れません。\nロック用のディレクトリがいっぱいか、"
                      "書き込めない状態です。空きを作ってから、もう一度実行してください。";
        break;
    case PortFailure::Kind::BadSettings:
        text = port + " に通信条件を設定できません。";
        break;
    case PortFailure::Kind::Other:
        text = port + " を開けません。";
        break;
    }
    return text + "\n\n（システムの理由: " + failure.reason + "）";
}

std::string refusal(const SetOutcome& outcome)
{
    struct Text
    {
        std::string operator()(const FrameSent&) const { return {}; }
        std::string operator()(const FieldNotANumber& failure) const
        {
            return fieldNotANumber(failure);
        }
        std::string operator()(const OutOfRange& refused) const
        {
            return refused.through
                       ? outOfRangeThrough(refused.through->dialHz, refused.through->wireHz)
                       : kOutOfRange;
        }
        std::string operator()(const PortFailure& failure) const { return portNotOpened(failure); }
        std::string operator()(const TransmitQueueFull&) const { return transmitQueueFull(); }
    };
    return std::visit(Text{}, outcome);
}

std::string transmitQueueFull()
{
    return "送信バッファがいっぱいです。DDSがデータを受け取っていません。\n"
           "周波数は送信していません。ケーブルとDDSの電源を確認してください。";
}

std::string lineNotTakingData(const std::string& device)
{
    return "シリアルポート " + device +
           " がデータを受け取りません。\n周波数はDDSに届いていません。"
           "ケーブルとDDSの電源を確認してください。";
}

std::string noSettableDial()
{
    return "この補正・オフセット・逓倍では、0Hz からのどのダイヤル周波数も出力できません。"
           "オフセットか逓倍を小さくしてください。";
}

} // namespace SetOutcomeText

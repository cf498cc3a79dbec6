#include "CommEventText.h"

#include "CommEvents.h"

namespace {

struct EventMessage
{
    std::int16_t event;
    const char* text;
};

constexpr EventMessage kErrorMessages[] = {
    {CommEvents::comEventBreak, "中断信号を受信"},
    {CommEvents::comEventCTSTO, "CTSタイムアウト"},
    {CommEvents::comEventDSRTO, "DSRタイムアウト"},
    {CommEvents::comEventFrame, "フレーム エラー"},
    {CommEvents::comEventOverrun, "ポート オーバーラン"},
    {CommEvents::comEventCDTO, "CDタイムアウト"},
    {CommEvents::comEventRxOver, "受信バッファ オーバーフロー"},
    {CommEvents::comEventRxParity, "パリティ エラー"},
    {CommEvents::comEventTxFull, "送信バッファがいっぱい"},
    {CommEvents::comEventDCB, "予期しないDCBエラー"},
};

constexpr const char* kOtherError = "その他の通信エラー";
constexpr const char* kDeviceLostDetail =
    "\n\nポートの装置が応答しなくなったため、ポートを閉じました。\n"
    "装置をつなぎ直してから、もう一度「DDS設定の実行」を押してください。";

} // namespace

std::optional<std::string> commEventText(std::int16_t commEvent)
{
    if (commEvent >= CommEvents::comEvSend && commEvent <= CommEvents::comEvEOF) {
        return std::nullopt;
    }
    for (const EventMessage& message : kErrorMessages) {
        if (message.event == commEvent) {
            return message.text;
        }
    }
    if (commEvent == CommEvents::deviceLost) {
        return std::string(kOtherError) + kDeviceLostDetail;
    }
    return kOtherError;
}

/*
 * Turns a port's event codes into critical message boxes, one at a time. An event without a
 * message is dropped at once; one that arrives while a box is open is only counted by its code,
 * and the report() call that opened the box shows the counted ones after it closes.
 */
#include "CommEventReporter.h"

#include "CommEvents.h"
#include "MessageBoxService.h"

#include <utility>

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

CommEventReporter::CommEventReporter(MessageBoxService& messageBox) : m_messageBox(messageBox) {}

std::optional<std::string> CommEventReporter::messageFor(std::int16_t commEvent)
{
    // The ordinary events form one run of codes, and anything between its ends gets no message.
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
    // Any other code still gets a general text, so no error passes unseen.
    return kOtherError;
}

void CommEventReporter::report(std::int16_t commEvent)
{
    if (!messageFor(commEvent)) {
        return;
    }
    // This is reached when showing a box lets further events be delivered.
    if (m_showing) {
        ++m_cameWhileShowing[commEvent];
        return;
    }
    m_showing = true;
    show(commEvent, 1);
    while (!m_cameWhileShowing.empty()) {
        const auto [event, occurrences] = *m_cameWhileShowing.begin();
        // Removed before it is shown, so the same event arriving during its box starts a new
        // count. Three overflows behind one box give one more box, with the count 3.
        m_cameWhileShowing.erase(m_cameWhileShowing.begin());
        show(event, occurrences);
    }
    m_showing = false;
}

void CommEventReporter::show(std::int16_t commEvent, int occurrences)
{
    // Requires a code that has a message; report() has turned away the others.
    std::string text = *messageFor(commEvent);
    if (occurrences > 1) {
        text += "\n\n（前のメッセージを表示している間に " + std::to_string(occurrences) +
                " 回起きました）";
    }
    m_messageBox.showCritical(text);
}

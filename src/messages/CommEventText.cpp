/*
 * Turns a line event code into the translated text shown to the user, or into nothing when the
 * event is ordinary. Both public functions hand their code to eventText, which first sets ordinary
 * events aside, then searches the table of known errors, then falls back on a general text. They
 * differ only in the sentence that closes the text for a lost device.
 */
#include "CommEventText.h"

#include "CommEvents.h"
#include "Translations.h"

namespace {

struct EventMessage
{
    std::int16_t event;
    const char* text;
};

// The strings are only marked here for the translation tools; eventText translates the one it
// finds at each call. The context in the mark has to equal the one passed to translate, or the
// lookup misses.
constexpr EventMessage kErrorMessages[] = {
    {CommEvents::comEventBreak, QT_TRANSLATE_NOOP("CommEventText", "中断信号を受信")},
    {CommEvents::comEventCTSTO, QT_TRANSLATE_NOOP("CommEventText", "CTSタイムアウト")},
    {CommEvents::comEventDSRTO, QT_TRANSLATE_NOOP("CommEventText", "DSRタイムアウト")},
    {CommEvents::comEventFrame, QT_TRANSLATE_NOOP("CommEventText", "フレーム エラー")},
    {CommEvents::comEventOverrun, QT_TRANSLATE_NOOP("CommEventText", "ポート オーバーラン")},
    {CommEvents::comEventCDTO, QT_TRANSLATE_NOOP("CommEventText", "CDタイムアウト")},
    {CommEvents::comEventRxOver, QT_TRANSLATE_NOOP("CommEventText", "受信バッファ オーバーフロー")},
    {CommEvents::comEventRxParity, QT_TRANSLATE_NOOP("CommEventText", "パリティ エラー")},
    {CommEvents::comEventTxFull, QT_TRANSLATE_NOOP("CommEventText", "送信バッファがいっぱい")},
    {CommEvents::comEventDCB, QT_TRANSLATE_NOOP("CommEventText", "予期しないDCBエラー")},
};

// The text of an event; for a device lost, what sets the next frequency,
// which opens the port again.
std::optional<std::string> eventText(std::int16_t commEvent, const char* whatOpensItAgain)
{
    if (commEvent >= CommEvents::comEvSend && commEvent <= CommEvents::comEvEOF) {
        return std::nullopt;
    }
    for (const EventMessage& message : kErrorMessages) {
        if (message.event == commEvent) {
            return filled(translate("CommEventText", message.text));
        }
    }
    // Reached by a lost device and by any code the table lacks, so an unknown event still gets a
    // text.
    const std::string other = filled(translate("CommEventText", "その他の通信エラー"));
    if (commEvent == CommEvents::deviceLost) {
        return other + "\n\n" +
               filled(translate("CommEventText",
                                "ポートの装置が応答しなくなったため、ポートを閉じました。")) +
               "\n" + filled(translate("CommEventText", whatOpensItAgain));
    }
    return other;
}

} // namespace

std::optional<std::string> commEventText(std::int16_t commEvent)
{
    return eventText(commEvent,
                     QT_TRANSLATE_NOOP("CommEventText",
                                       "装置をつなぎ直してから、もう一度「DDS設定の実行」を"
                                       "押してください。"));
}

std::optional<std::string> commEventJournalText(std::int16_t commEvent)
{
    return eventText(commEvent,
                     QT_TRANSLATE_NOOP("CommEventText",
                                       "装置をつなぎ直してください。クライアントが次に周波数を"
                                       "設定すると、ポートをもう一度開いてそれを送ります。"));
}

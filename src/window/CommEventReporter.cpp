/*
 * Shows a box for an event that has a text, then works off what was counted meanwhile, looping
 * because those boxes can let in more.
 */
#include "CommEventReporter.h"

#include "CommEventText.h"
#include "MessageBoxService.h"
#include "Translations.h"

#include <utility>

CommEventReporter::CommEventReporter(MessageBoxService& messageBox) : m_messageBox(messageBox) {}

void CommEventReporter::report(std::int16_t commEvent)
{
    // Events without a text stop here, so show can dereference the text unchecked.
    if (!commEventText(commEvent)) {
        return;
    }
    if (m_showing) {
        ++m_cameWhileShowing[commEvent];
        return;
    }
    m_showing = true;
    show(commEvent, 1);
    while (!m_cameWhileShowing.empty()) {
        const auto [event, occurrences] = *m_cameWhileShowing.begin();
        // Removed before its box opens, so the same event coming again starts a new count.
        m_cameWhileShowing.erase(m_cameWhileShowing.begin());
        show(event, occurrences);
    }
    m_showing = false;
}

void CommEventReporter::show(std::int16_t commEvent, int occurrences)
{
    std::string text = *commEventText(commEvent);
    if (occurrences > 1) {
        text += filled(translate("CommEventReporter",
                                 "\n\n（前のメッセージを表示している間に %1 回起きました）"),
                       std::to_string(occurrences));
    }
    m_messageBox.showCritical(text);
}

#include "CommEventQueue.h"

#include <algorithm>

void CommEventQueue::raise(std::int16_t event)
{
    if (std::find(m_pending.begin(), m_pending.end(), event) != m_pending.end()) {
        return;
    }
    m_pending.push_back(event);
    if (!m_deliveryPosted) {
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(
            &m_context, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void CommEventQueue::deliver()
{
    m_deliveryPosted = false;
    // A handler may run a modal loop, in which this is called again for newer
    // events: take each event off the queue before handing it over.
    while (!m_pending.empty()) {
        m_current = m_pending.front();
        m_pending.pop_front();
        if (m_handler) {
            m_handler();
        }
    }
}

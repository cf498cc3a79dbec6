#include "ListenerNews.h"

#include <QObject>
#include <QPointer>

void ListenerNews::tell()
{
    const QPointer<QObject> alive(&m_owner);
    while (!m_news.empty()) {
        std::function<void()> news = std::move(m_news.front());
        m_news.pop_front();
        // A listener that runs an event loop of its own (or never returns to
        // the line before the others should hear) does not keep them
        // waiting: a later turn of the loop tells them.
        if (!m_news.empty() && !m_posted) {
            m_posted = true;
            QMetaObject::invokeMethod(
                &m_owner,
                [this] {
                    m_posted = false;
                    tell();
                },
                Qt::QueuedConnection);
        }
        news();
        if (!alive) {
            return; // a listener ended the line's owner
        }
    }
}

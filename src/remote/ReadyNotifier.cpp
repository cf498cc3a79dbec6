#include "ReadyNotifier.h"

#include <QEvent>

ReadyNotifier::ReadyNotifier(qintptr descriptor, Type type, std::function<void()> ready)
    : QSocketNotifier(descriptor, type), m_ready(std::move(ready))
{
}

bool ReadyNotifier::event(QEvent* event)
{
    // The events Qt's notifier turns into activated; the rest (a move to
    // another thread) are its own business.
    if (event->type() == QEvent::SockAct || event->type() == QEvent::SockClose) {
        m_ready();
        return true;
    }
    return QSocketNotifier::event(event);
}

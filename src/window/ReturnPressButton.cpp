/*
 * Sends an unmodified Return or Enter through click(), so handlers of clicked() run just as for
 * the mouse.
 */
#include "ReturnPressButton.h"

#include <QKeyEvent>

void ReturnPressButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

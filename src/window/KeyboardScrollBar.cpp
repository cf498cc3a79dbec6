/*
 * Keys go through a small table to triggerAction(), so keeping the value in range and emitting the
 * signals stay QScrollBar's own work. A key the table lacks falls through to the base class.
 * Painting lets the base class draw the bar first, then lays a focus frame over it while the bar
 * has the focus.
 */
#include "KeyboardScrollBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

KeyboardScrollBar::KeyboardScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void KeyboardScrollBar::keyPressEvent(QKeyEvent* event)
{
    struct KeyAction
    {
        int key;
        SliderAction action;
    };
    static constexpr KeyAction actions[] = {
        {Qt::Key_Left, SliderSingleStepSub},  {Qt::Key_Up, SliderSingleStepSub},
        {Qt::Key_Right, SliderSingleStepAdd}, {Qt::Key_Down, SliderSingleStepAdd},
        {Qt::Key_PageUp, SliderPageStepSub},  {Qt::Key_PageDown, SliderPageStepAdd},
        {Qt::Key_Home, SliderToMinimum},      {Qt::Key_End, SliderToMaximum},
    };
    // Arrows on the numeric pad arrive with KeypadModifier set; masking it lets them match, while
    // Shift, Ctrl or Alt still sends the key to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    for (const KeyAction& entry : actions) {
        if (entry.key == event->key() && modifiers == Qt::NoModifier) {
            triggerAction(entry.action);
            event->accept();
            return;
        }
    }
    QScrollBar::keyPressEvent(event);
}

void KeyboardScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Around the thumb, as the style draws a focus frame anywhere else.
    QStyleOptionSlider slider;
    initStyleOption(&slider);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The frame lies one pixel inside the thumb on each side: a thumb 17 pixels wide gets a frame
    // 15 wide.
    focus.rect =
        style()
            ->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarSlider, this)
            .adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Button);
    // Some styles draw focus only after keyboard navigation; a bar's focus
    // matters to whoever will press an arrow key next, however it came.
    focus.state |= QStyle::State_KeyboardFocusChange;
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

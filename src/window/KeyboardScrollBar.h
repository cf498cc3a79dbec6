#pragma once

#include <QScrollBar>

// A horizontal scroll bar that takes the keys as the platform the program
// comes from does: Left and Up one step down, Right and Down one step up,
// Page Up and Page Down one large step, Home and End to the ends. Qt's own
// scroll bars invert them. It also shows when it has the keyboard focus,
// which Qt's styles do not draw on a scroll bar.
class KeyboardScrollBar final : public QScrollBar
{
    Q_OBJECT

public:
    explicit KeyboardScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

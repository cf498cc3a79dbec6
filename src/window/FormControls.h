#pragma once

#include <QString>

class KeyboardScrollBar;
class QLabel;
class QLineEdit;
class QWidget;

// The window's controls as its form lays them out: positions and sizes in
// twips, 1/1440 inch, and a name each, as the form's controls are known.
struct Twips
{
    int left;
    int top;
    int width;
    int height;
};

// A scroll bar over 0..maximum, moved a step at a time by the arrows and
// by largeStep by the trough.
KeyboardScrollBar* scrollBar(QWidget* parent, const char* name, Twips at, int maximum,
                             int largeStep, const QString& accessibleName);
// As much as a frequency field takes. A longer paste is refused whole: cut
// to fit, it would send a frequency other than the one pasted.
inline constexpr int kFieldCharacters = 32767;
// A frequency field; widest: the widest value the field's scroll bar
// writes, which must show whole.
QLineEdit* textBox(QWidget* parent, const char* name, Twips at, const char* text,
                   const QString& widest, const QString& accessibleName);
QLabel* label(QWidget* parent, const char* name, Twips at, const QString& caption);
// Names a control and puts it where the form has it, in the form's gothic
// at fontPoints (none: the window's).
void place(QWidget* control, const char* name, Twips at, qreal fontPoints);

#pragma once

#include <QPushButton>

// A push button that Return and Enter press while it has the focus, as Space
// does, the way buttons behave on the platform the program comes from. Qt
// does this only for buttons in dialogs.
class ReturnPressButton final : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

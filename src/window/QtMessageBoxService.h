/*
 * Implements the message box interface with QMessageBox, both public calls meeting in one private
 * show().
 */
#pragma once

#include "MessageBoxService.h"

#include <QMessageBox>

// Modal critical and warning boxes owned by a window.
class QtMessageBoxService final : public MessageBoxService
{
public:
    // Stands in for an empty title.
    static constexpr const char* kApplicationTitle = "Orlend";

    explicit QtMessageBoxService(QWidget* owner);

    void showCritical(std::string_view text, std::string_view title = {}) override;
    void showWarning(std::string_view text, std::string_view title = {}) override;

private:
    void show(QMessageBox::Icon icon, std::string_view text, std::string_view title);

    // Borrowed, and the parent of each box shown.
    QWidget* m_owner;
};

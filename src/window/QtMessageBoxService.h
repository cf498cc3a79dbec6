/*
 * Implements the message box interface on Qt, keeping a plain, non-owning pointer to the window
 * its boxes belong to.
 */
#pragma once

#include "MessageBoxService.h"

class QWidget;

// Modal critical boxes owned by a window.
class QtMessageBoxService final : public MessageBoxService
{
public:
    static constexpr const char* kApplicationTitle = "Orlend";

    explicit QtMessageBoxService(QWidget* owner);

    void showCritical(std::string_view text, std::string_view title = {}) override;

private:
    QWidget* m_owner;
};

#pragma once

#include <string_view>

// The window's modal message box: critical-error icon, one OK button.
// It returns once the user has dismissed it. A box without a title of its
// own carries the application title.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    virtual void showCritical(std::string_view text, std::string_view title = {}) = 0;
};

#pragma once

#include <string_view>

// The window's modal message box, one OK button: the critical-error icon
// for what failed, the warning's for what works, if not as it should. It
// returns once the user has dismissed it. A box without a title of its own
// carries the application title.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    virtual void showCritical(std::string_view text, std::string_view title = {}) = 0;
    virtual void showWarning(std::string_view text, std::string_view title = {}) = 0;
};

#pragma once

#include "MessageBoxService.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Records each box instead of showing it. whileShown runs as if the user
// were still looking at the box, to stand for what a modal loop lets happen.
class RecordingMessageBoxes final : public MessageBoxService
{
public:
    enum class Icon
    {
        Critical,
        Warning,
    };
    struct Box
    {
        std::string text;
        std::string title; // as the user sees it
        Icon icon = Icon::Critical;
    };
    std::vector<Box> shown;
    std::function<void()> whileShown;

    void showCritical(std::string_view text, std::string_view title = {}) override
    {
        record(Icon::Critical, text, title);
    }
    void showWarning(std::string_view text, std::string_view title = {}) override
    {
        record(Icon::Warning, text, title);
    }

private:
    void record(Icon icon, std::string_view text, std::string_view title)
    {
        shown.push_back({std::string(text), title.empty() ? "Orlend" : std::string(title), icon});
        if (whileShown) {
            const auto action = std::exchange(whileShown, nullptr);
            action();
        }
    }
};

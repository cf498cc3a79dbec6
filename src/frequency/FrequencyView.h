#pragma once

#include "FrequencyFields.h"

#include <string_view>

// What the Set action needs of the window besides its message box.
class FrequencyView
{
public:
    virtual ~FrequencyView() = default;
    virtual FrequencyFields fields() const = 0;
    virtual void setStatusCaption(std::string_view caption) = 0;
};

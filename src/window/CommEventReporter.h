#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class MessageBoxService;

// Tells the user of line errors; ordinary line events pass in silence.
//
// A box is modal, and while it is open the line may go on raising events. So
// that boxes never stack, errors that come while one is open are counted, and
// each kind is shown once more, with its count, after the box is dismissed.
class CommEventReporter
{
public:
    explicit CommEventReporter(MessageBoxService& messageBox);

    void report(std::int16_t commEvent);

private:
    void show(std::int16_t commEvent, int occurrences);

    MessageBoxService& m_messageBox;
    bool m_showing = false;
    std::map<std::int16_t, int> m_cameWhileShowing;
};

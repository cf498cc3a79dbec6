#pragma once

#include "FrequencyLine.h"
#include "IdentifiedGenerator.h"
#include "SetOutcome.h"

#include <QFont>
#include <QObject>

#include <cstdint>
#include <string>

class MessageBoxService;
class QLabel;
class SetFrequencyAction;

// The window's status line (lblOut) and the boxes of a Set: what is
// being output, with the frequency on the wire where the setup makes it
// another; cleared when a frame could not reach the line, and a box that
// says why. A stall gets one box, however many of the window's frames it
// held. The label keeps its place and size: a text wider than it (the
// frequency on the wire beside the dial's) is set in a smaller type, just
// small enough to show whole, and the tooltip and the accessible name
// carry it too.
class StatusLine final : public QObject
{
    Q_OBJECT

public:
    // action: whose setup says what the wire carries; line: whose range a
    // generator's refusal states.
    StatusLine(QLabel& label, const SetFrequencyAction& action, FrequencyLine& line,
               MessageBoxService& messageBox, std::string groupSeparator,
               QObject* parent = nullptr);

    // A frame written, or why it was refused, told at once.
    void present(const SetOutcome& outcome);
    // What became of a frame after it was handed to the line.
    void presentFate(const FrameFate& fate);
    // What became of a generator's setting: what it holds, at its
    // resolution, or a box that says why it holds nothing said.
    void presentFate(const GeneratorFate& fate);
    // The generator's model, found on device.
    void presentModel(const IdentifiedGenerator& unit, const std::string& device);

private:
    void show(const QString& text);
    void clear() { show(QString()); }
    void clearIfOffTheLine(const SetOutcome& refusal);
    std::string refusalText(const SetOutcome& refusal);
    void showCriticalLater(std::string text, std::string title);

    QLabel& m_label;
    const SetFrequencyAction& m_action;
    FrequencyLine& m_line;
    MessageBoxService& m_messageBox;
    std::string m_groupSeparator;
    // The label's own type, for a text that fits in it.
    QFont m_font;
    // The line's last stall the user was told of.
    std::uint64_t m_stallShown = 0;
};

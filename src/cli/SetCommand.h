#pragma once

#include "ExitStatus.h"
#include "FrequencyLine.h"
#include "PortCommand.h"
#include "SetOutcome.h"

#include <QString>

class QTextStream;

// The exit status of an outcome other than FrameSent: the port's fault, or
// the input's.
int refusalStatus(const SetOutcome& outcome);
// A refusal in the words the window's box would use: a generator's range in
// its model's limit, the rest as the synthesizer's.
std::string refusalText(const SetOutcome& refusal, FrequencyLine& line);

// orlend --set FREQUENCY (and --memory NAME): the dial through the
// synthesizer's setup, one frame through the line; it ends once the frame
// has left the port (or the generator holds it), or with why it did not. What went wrong goes to
// errors in the words the window's box would use.
class SetCommand final : public PortCommand
{
    Q_OBJECT

public:
    SetCommand(FrequencyLine& line, const QString& frequency, QTextStream& errors);

    std::optional<int> start() override;

private:
    void end(const FrameFate& fate);
    void end(const GeneratorFate& fate);
    int tell(const SetOutcome& refusal);

    FrequencyLine& m_line;
    QString m_frequency;
    QTextStream& m_errors;
};

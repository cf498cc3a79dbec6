#include "SetCommand.h"

#include "HertzText.h"
#include "SerialPort.h"
#include "SetFrequencyAction.h"
#include "SetOutcomeText.h"
#include "SynthesizerLine.h"

#include <QTextStream>

int runSetCommand(SerialPort& port, const QString& frequency, const SynthesizerSetup& setup,
                  QTextStream& errors)
{
    configureSynthesizerLine(port);
    const std::optional<double> hertz = readHertzWithUnit(frequency.toStdString());
    if (!hertz) {
        errors << QString::fromStdString(SetOutcomeText::notAFrequency(frequency.toStdString()))
               << Qt::endl;
        return SetCommandStatus::kRefusedInput;
    }
    SetFrequencyAction action(port);
    action.setSetup(setup);
    const SetOutcome outcome = action.setHertz(*hertz);
    // Sent means on the wire: the frame has left the port, or it is dropped.
    const bool delivered = std::holds_alternative<FrameSent>(outcome) && action.deliver();
    port.setPortOpen(false);
    if (delivered) {
        return SetCommandStatus::kSent;
    }
    if (std::holds_alternative<FrameSent>(outcome)) {
        errors << QString::fromStdString(SetOutcomeText::lineNotTakingData(port.device()))
               << Qt::endl;
        return SetCommandStatus::kPortFailure;
    }
    errors << QString::fromStdString(SetOutcomeText::refusal(outcome)) << Qt::endl;
    return refusalStatus(outcome);
}

int refusalStatus(const SetOutcome& outcome)
{
    const bool portFault = std::holds_alternative<PortFailure>(outcome) ||
                           std::holds_alternative<TransmitQueueFull>(outcome);
    return portFault ? SetCommandStatus::kPortFailure : SetCommandStatus::kRefusedInput;
}

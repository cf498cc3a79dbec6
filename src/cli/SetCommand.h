#pragma once

#include "SetOutcome.h"

#include <QString>

class QTextStream;
class SerialPort;
struct SynthesizerSetup;

// Exit statuses of orlend --set, for scripts.
namespace SetCommandStatus {
inline constexpr int kSent = 0;
inline constexpr int kRefusedInput = 1;
inline constexpr int kBadUsage = 2;
inline constexpr int kPortFailure = 3;
} // namespace SetCommandStatus

// The exit status of an outcome other than FrameSent: the port's fault, or
// the input's.
int refusalStatus(const SetOutcome& outcome);

// orlend --set FREQUENCY: the dial through the synthesizer's setup, one frame
// on the port, which is then closed (the
// frame given its time on the line). What went wrong goes to errors in the
// words the window's box would use. Returns the exit status.
int runSetCommand(SerialPort& port, const QString& frequency, const SynthesizerSetup& setup,
                  QTextStream& errors);

#pragma once

#include "SetOutcome.h"

#include <string>
#include <string_view>

// What the user is told when a frequency is not set, in the window's boxes
// and on the command line alike.
namespace SetOutcomeText {
// The title of the boxes that say a frequency was not set.
std::string title();
// A frequency beyond what the synthesizer can output.
std::string outOfRange();
// The status line: 「7,074,000Hzを出力中」, the digits grouped with the
// locale's separator (none at all for 0 Hz).
std::string status(std::int32_t frequencyHz, std::string_view localeGroupSeparator);

// "7,074,000Hz", grouped in threes.
std::string groupedHertz(std::int64_t hertz);
// A dial that the synthesizer's setup takes out of its range.
std::string outOfRangeThrough(std::int64_t dialHz, std::int64_t wireHz);
// The status line with what goes to the synthesizer, for a setup other than
// the identity: 「7,074,000Hzを出力中（DDS 16,074,000Hz）」.
std::string withWire(const std::string& status, std::int32_t wireHz);

// The text for an outcome other than FrameSent.
std::string refusal(const SetOutcome& outcome);

// A frequency typed on the command line that is not a number of hertz.
std::string notAFrequency(const std::string& text);
std::string fieldNotANumber(const FieldNotANumber& failure);
std::string portNotOpened(const PortFailure& failure);
std::string transmitQueueFull();
// The frame was written, but the line took none of it in time.
std::string lineNotTakingData(const std::string& device);
// A correction, offset and multiplier that leave no dial to set.
std::string noSettableDial();
} // namespace SetOutcomeText

#pragma once

#include <string>

// An entry of the error queue: a standard SCPI error code, with what this
// instrument adds about the case ("" for nothing).
struct ScpiError
{
    int code;
    std::string detail = {};
};

// The codes this instrument gives, as SCPI 1999 numbers them.
namespace ScpiCode {
inline constexpr int kNoError = 0;
inline constexpr int kSyntax = -102;
inline constexpr int kDataType = -104;
inline constexpr int kParameterNotAllowed = -108;
inline constexpr int kMissingParameter = -109;
inline constexpr int kUndefinedHeader = -113;
inline constexpr int kHeaderSuffixOutOfRange = -114;
inline constexpr int kInvalidSuffix = -131;
inline constexpr int kSuffixNotAllowed = -138;
inline constexpr int kBlockDataNotAllowed = -168;
inline constexpr int kIllegalCharacterData = -141;
inline constexpr int kInitIgnored = -213;
inline constexpr int kSettingsConflict = -221;
inline constexpr int kDataOutOfRange = -222;
inline constexpr int kIllegalParameterValue = -224;
inline constexpr int kHardwareError = -240;
inline constexpr int kHardwareMissing = -241;
inline constexpr int kDataStale = -230;
inline constexpr int kQueueOverflow = -350;
inline constexpr int kInputBufferOverrun = -363;
inline constexpr int kQueryInterrupted = -410;
} // namespace ScpiCode

// The entry as SYSTem:ERRor? answers it: -222,"Data out of range; ..."
std::string scpiErrorText(const ScpiError& error);

#pragma once

#include "FrequencyCommand.h"

#include <string>

struct PortFailure;

// The texts the Set action shows the user.
namespace SetFrequencyMessages {
inline constexpr const char* kTitle = "DDS周波数設定エラー";
inline constexpr const char* kOutOfRange = "16.777216Hz以上は設定できません！";

std::string fieldNotANumber(const FieldNotANumber& failure);
std::string portNotOpened(const PortFailure& failure);
std::string transmitQueueFull();
} // namespace SetFrequencyMessages

#pragma once

#include <cstdint>

// Hamlib's error numbers as the protocol sends them ("RPRT -n").
namespace RigError {
inline constexpr int kOk = 0;
inline constexpr int kInvalidArgument = -1; // RIG_EINVAL
inline constexpr int kIo = -6;              // RIG_EIO
inline constexpr int kProtocol = -8;        // RIG_EPROTO
inline constexpr int kNotAvailable = -11;   // RIG_ENAVAIL
inline constexpr int kBusBusy = -14;        // RIG_BUSBUSY
} // namespace RigError

// What remote control can do to the synthesizer.
class RigctlTarget
{
public:
    virtual ~RigctlTarget() = default;
    // One of RigError's numbers.
    virtual int setFrequency(double hertz) = 0;
    // The frequency last set, by any caller; 0 before the first.
    virtual std::int64_t frequency() const = 0;
};

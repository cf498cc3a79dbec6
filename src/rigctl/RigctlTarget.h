#pragma once

#include <cstdint>
#include <functional>

// Hamlib's error numbers as the protocol sends them ("RPRT -n").
namespace RigError {
inline constexpr int kOk = 0;
inline constexpr int kInvalidArgument = -1; // RIG_EINVAL
inline constexpr int kTimeout = -5;         // RIG_ETIMEOUT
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
    // How a set came out: one of RigError's numbers.
    using SetAnswer = std::function<void(int error)>;
    // Calls answer exactly once: at once when the set is refused, otherwise
    // once its frame, or a newer one, has left the port, or the line has
    // failed to take it.
    virtual void setFrequency(double hertz, SetAnswer answer) = 0;
    // The frequency last put on the line, by any caller; 0 before the first.
    virtual std::int64_t frequency() const = 0;
};

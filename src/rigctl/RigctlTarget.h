#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// Hamlib's error numbers as the protocol sends them ("RPRT -n").
namespace RigError {
inline constexpr int kOk = 0;
inline constexpr int kInvalidArgument = -1; // RIG_EINVAL
inline constexpr int kTimeout = -5;         // RIG_ETIMEOUT
inline constexpr int kIo = -6;              // RIG_EIO
inline constexpr int kProtocol = -8;        // RIG_EPROTO
inline constexpr int kNotAvailable = -11;   // RIG_ENAVAIL
inline constexpr int kNotTargetable = -12;  // RIG_ENTARGET: no such VFO here
inline constexpr int kBusBusy = -14;        // RIG_BUSBUSY
} // namespace RigError

// The mode clients set: the synthesizer's output does not change with it,
// but digital-mode programs set one and read it back.
struct RigMode
{
    std::string name = "CW";
    long passband = 0; // hertz; 0 is the mode's default

    friend bool operator==(const RigMode&, const RigMode&) = default;
};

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
    virtual void setFrequency(std::int64_t hertz, SetAnswer answer) = 0;
    // The frequency on the line, by any caller; before the first frame of a
    // run, the one last put on this port's line, or the window's.
    virtual std::int64_t frequency() const = 0;

    // The lowest and highest frequency a client may set.
    virtual std::pair<std::int64_t, std::int64_t> frequencyRange() const = 0;

    // Kept for every client alike.
    virtual RigMode mode() const = 0;
    virtual void setMode(const RigMode& mode) = 0;
};

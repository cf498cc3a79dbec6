#pragma once

#include "SweepPlan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>

// The frame, or the sweep's last, left the port.
struct ScpiReachedLine
{
};
// The setup changed under the client: the frequency is no longer one the
// synthesizer can output. Nothing was sent.
struct ScpiNotSettable
{
};
// The line did not take it: what happened, naming the port.
struct ScpiLineFault
{
    std::string what;
};
using ScpiLineOutcome = std::variant<ScpiReachedLine, ScpiNotSettable, ScpiLineFault>;

// What SCPI clients can do to the synthesizer.
class ScpiTarget
{
public:
    virtual ~ScpiTarget() = default;
    using Done = std::function<void(const ScpiLineOutcome&)>;

    // Puts a dial frequency on the line; done is called exactly once, at
    // once when it is refused, otherwise once its frame, or a newer one,
    // has left the port or failed to.
    virtual void setFrequency(std::int64_t hertz, Done done) = 0;
    // The frequency on the line, by any caller.
    virtual std::int64_t frequency() const = 0;
    // The lowest and highest dial the setup allows.
    virtual std::pair<std::int64_t, std::int64_t> frequencyRange() const = 0;

    // Starts a sweep; done is called exactly once, when it ends: done,
    // stopped, or overtaken by another caller's frequency (all reached the
    // line), or failed.
    virtual void startSweep(const SweepSettings& settings, Done done) = 0;
    virtual void stopSweep() = 0;
    virtual bool sweeping() const = 0;
};

#pragma once

#include "ScpiStatus.h"
#include "ScpiTarget.h"
#include "SweepPlan.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What every client of the instrument shares, as they share one instrument:
// the status and error queue, what has been set, and the operations on
// their way to the line.
class ScpiInstrument
{
public:
    // What clients have set; *RST brings it back.
    struct Settings
    {
        std::int64_t stepHz = 1'000; // FREQuency:STEP
        SweepSettings sweep{1'000'000, 2'000'000, 10'000, std::chrono::microseconds{100'000}, 1};
        bool sweepMode = false; // FREQuency:MODE SWEep
        bool continuous = false;
    };

    // identity: *IDN?'s answer.
    ScpiInstrument(ScpiTarget& target, std::string identity);
    ~ScpiInstrument();
    ScpiInstrument(const ScpiInstrument&) = delete;
    ScpiInstrument& operator=(const ScpiInstrument&) = delete;

    ScpiTarget& target() { return m_target; }
    const std::string& identity() const { return m_identity; }
    ScpiStatus& status() { return m_status; }
    Settings& settings() { return m_settings; }

    // A client's count of its own operations that failed to reach the line.
    using FailureCount = std::weak_ptr<std::uint64_t>;
    // An operation a client handed to the line: pending until what is
    // returned is called with its outcome. A failure goes to the
    // instrument's queue, and counts in the client's own count while the
    // client is there.
    ScpiTarget::Done pendingOperation(FailureCount clientFailures);
    // A continuous sweep, which never completes by itself: its failure is
    // told the same way, but nothing waits for it; once it ends (ABORt, *RST,
    // another caller's frequency, a failure) nothing sweeps continuously.
    ScpiTarget::Done continuousSweep(FailureCount clientFailures);
    bool idle() const { return m_pending == 0; }
    // *OPC: the operation-complete event once nothing is pending.
    void armOperationComplete();
    void disarmOperationComplete() { m_opcArmed = false; }
    // Calls then once nothing is pending, unless its owner is gone by then.
    void whenIdle(std::weak_ptr<bool> owner, std::function<void()> then);

private:
    void operationDone(const ScpiLineOutcome& outcome, const FailureCount& clientFailures);
    void reportFailure(const ScpiLineOutcome& outcome, const FailureCount& clientFailures);

    ScpiTarget& m_target;
    std::string m_identity;
    ScpiStatus m_status;
    Settings m_settings;
    int m_pending = 0;
    bool m_opcArmed = false;
    std::vector<std::pair<std::weak_ptr<bool>, std::function<void()>>> m_waiting;
    // Outcomes that come after the instrument is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

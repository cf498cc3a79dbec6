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

    // An operation handed to the line: pending until what is returned is
    // called with its outcome. A failure goes to the queue.
    ScpiTarget::Done pendingOperation();
    // One that never completes by itself (a continuous sweep): its failure
    // goes to the queue, but nothing waits for it.
    ScpiTarget::Done backgroundOperation();
    bool idle() const { return m_pending == 0; }
    // How many operations have failed to reach the line, ever.
    std::uint64_t failures() const { return m_failures; }
    // *OPC: the operation-complete event once nothing is pending.
    void armOperationComplete();
    void disarmOperationComplete() { m_opcArmed = false; }
    // Calls then once nothing is pending, unless its owner is gone by then.
    void whenIdle(std::weak_ptr<bool> owner, std::function<void()> then);

private:
    void operationDone(const ScpiLineOutcome& outcome);
    void reportFailure(const ScpiLineOutcome& outcome);

    ScpiTarget& m_target;
    std::string m_identity;
    ScpiStatus m_status;
    Settings m_settings;
    int m_pending = 0;
    std::uint64_t m_failures = 0;
    bool m_opcArmed = false;
    std::vector<std::pair<std::weak_ptr<bool>, std::function<void()>>> m_waiting;
    // Outcomes that come after the instrument is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

/*
 * Tracks operations handed to the line and turns their outcomes into status events, queued errors
 * and client failure counts. A callback from pendingOperation raises the pending count when it is
 * made and lowers it when called, so each must be called exactly once. When the count returns to
 * zero, an armed operation-complete event is set first, and then the waiting callbacks run.
 */
#include "ScpiInstrument.h"

ScpiInstrument::ScpiInstrument(ScpiTarget& target, std::string identity)
    : m_target(target), m_identity(std::move(identity))
{
}

ScpiInstrument::~ScpiInstrument()
{
    *m_alive = false;
}

ScpiTarget::Done ScpiInstrument::pendingOperation(FailureCount clientFailures)
{
    ++m_pending;
    return [this, alive = std::weak_ptr<bool>(m_alive),
            clientFailures = std::move(clientFailures)](const ScpiLineOutcome& outcome) {
        if (const auto living = alive.lock(); living && *living) {
            operationDone(outcome, clientFailures);
        }
    };
}

ScpiTarget::Done ScpiInstrument::continuousSweep(FailureCount clientFailures)
{
    return [this, alive = std::weak_ptr<bool>(m_alive),
            clientFailures = std::move(clientFailures)](const ScpiLineOutcome& outcome) {
        if (const auto living = alive.lock(); living && *living) {
            m_settings.continuous = false;
            reportFailure(outcome, clientFailures);
        }
    };
}

void ScpiInstrument::armOperationComplete()
{
    if (idle()) {
        m_status.setEvent(ScpiStatus::kOperationComplete);
    } else {
        m_opcArmed = true;
    }
}

void ScpiInstrument::whenIdle(std::weak_ptr<bool> owner, std::function<void()> then)
{
    // Queued even when nothing is pending: operationDone alone empties the list, so a caller asks
    // idle() first.
    m_waiting.emplace_back(std::move(owner), std::move(then));
}

void ScpiInstrument::reportFailure(const ScpiLineOutcome& outcome,
                                   const FailureCount& clientFailures)
{
    if (std::holds_alternative<ScpiReachedLine>(outcome)) {
        return;
    }
    if (const auto count = clientFailures.lock()) {
        ++*count;
    }
    if (const auto* fault = std::get_if<ScpiLineFault>(&outcome)) {
        m_status.reportLineFault(fault->what);
    } else if (const auto* notSettable = std::get_if<ScpiNotSettable>(&outcome)) {
        m_status.report({ScpiCode::kDataOutOfRange, notSettable->what});
    }
}

void ScpiInstrument::operationDone(const ScpiLineOutcome& outcome,
                                   const FailureCount& clientFailures)
{
    --m_pending;
    reportFailure(outcome, clientFailures);
    if (!idle()) {
        return;
    }
    // The exchange disarms as it asks, so one arming sets one event.
    if (std::exchange(m_opcArmed, false)) {
        m_status.setEvent(ScpiStatus::kOperationComplete);
    }
    // The list is emptied before the calls, so a callback that calls whenIdle again adds to a
    // fresh list, not to the one being walked.
    for (auto& [owner, then] : std::exchange(m_waiting, {})) {
        if (const auto living = owner.lock(); living && *living) {
            then();
        }
    }
}

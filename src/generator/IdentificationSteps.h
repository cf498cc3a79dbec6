#pragma once

#include "IdentifiedGenerator.h"

// What both families' identifications share: the step they are at, a read
// sent again after a timeout (twice at most, as drivers do for units that
// sometimes let a query pass), and the end.
class IdentificationSteps
{
public:
    explicit IdentificationSteps(GeneratorFamily family) : m_family(family) {}

    const IdentificationStep& step() const { return m_step; }
    bool finished() const { return !std::holds_alternative<SendCommand>(m_step); }

    static constexpr int kReadAttempts = 3;

protected:
    void send(GeneratorCommand command);
    // After a timeout: true when the same read is to go again (the step is
    // left as it is); false when it has gone often enough, or is a write.
    bool sendAgain();
    void fail(IdentificationFailure failure, std::string modelName = {});
    void succeed(IdentifiedGenerator found) { m_step = std::move(found); }

private:
    GeneratorFamily m_family;
    IdentificationStep m_step = SendCommand{};
    int m_attempts = 0;
};

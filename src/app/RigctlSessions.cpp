/*
 * Gives each rigctld client its own session, while all of them share one target.
 */
#include "RigctlSessions.h"

#include "RigctlSession.h"

SessionFactory rigctlSessions(RigctlTarget& target)
{
    return [&target](std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
        return std::make_unique<RigctlSession>(target, std::move(answerReady));
    };
}

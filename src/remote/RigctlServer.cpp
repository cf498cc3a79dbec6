/*
 * Gives each client its own RigctlSession on one shared target, held by reference, which must
 * outlive them.
 */
#include "RigctlServer.h"

#include "RigctlSession.h"

RigctlServer::RigctlServer(RigctlTarget& target, QObject* parent)
    : ProtocolServer(
          [&target](std::function<void()> answerReady) -> std::unique_ptr<ClientSession> {
              return std::make_unique<RigctlSession>(target, std::move(answerReady));
          },
          parent)
{
}

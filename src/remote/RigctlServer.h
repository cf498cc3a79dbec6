#pragma once

#include "ProtocolServer.h"

class RigctlTarget;

// The remote-control server: Hamlib's rigctld protocol over TCP.
class RigctlServer final : public ProtocolServer
{
public:
    explicit RigctlServer(RigctlTarget& target, QObject* parent = nullptr);
};

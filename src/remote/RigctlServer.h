#pragma once

#include "LineServer.h"

class RigctlTarget;

// The remote-control server: Hamlib's rigctld protocol over TCP.
class RigctlServer final : public LineServer
{
public:
    explicit RigctlServer(RigctlTarget& target, QObject* parent = nullptr);
};

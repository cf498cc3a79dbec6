#pragma once

#include "ListenAddress.h"
#include "RigctlServer.h"
#include "ScpiServer.h"

#include <optional>

class LineTarget;

// Where the command line asked the servers to listen; nothing where it
// did not ask.
struct ServerAddresses
{
    std::optional<ListenAddress> rigctl;
    std::optional<ListenAddress> scpi;
};

// The two servers of one run, on the line's remote target: made at start,
// listening only once told. They end before the target they serve.
struct RemoteServers
{
    explicit RemoteServers(LineTarget& target);

    RigctlServer rigctl;
    ScpiServer scpi;
};

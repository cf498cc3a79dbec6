#pragma once

#include "CommandLine.h"

struct ServerAddresses;

// orlend with its window: the synthesizer's line, the window, its sweeps and
// the servers on that line, composed for the run. addresses: where the
// command line asked the servers to listen, already read.
int runWindow(int argc, char* argv[], const Invocation& invocation,
              const ServerAddresses& addresses);

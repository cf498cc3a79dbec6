#pragma once

#include "CommandLine.h"

struct ServersAsked;

// orlend with its window: the synthesizer's line, the window, its sweeps and
// the servers on that line, composed for the run. asked: what the command
// line asked of the servers, already read.
int runWindow(int argc, char* argv[], const Invocation& invocation, const ServersAsked& asked);

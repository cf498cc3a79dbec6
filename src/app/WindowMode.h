#pragma once

#include "CommandLine.h"
#include "RemoteControlLoader.h"

#include <memory>
#include <string>

// orlend with its window: the window, its sweeps and the servers on the
// window's road to the line, composed. rigctl, scpi: servers asked for on
// the command line, already loaded.
int runWindow(int argc, char* argv[], const Invocation& invocation,
              std::unique_ptr<RemoteControl> rigctl, std::unique_ptr<ScpiControl> scpi);

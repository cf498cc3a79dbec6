#pragma once

#include "CommandLine.h"
#include "RemoteControlLoader.h"

#include <memory>
#include <string>

// orlend with its window: the window, its sweeps and remote control on the
// window's road to the line, composed. server: one asked for on the command
// line, already loaded.
int runWindow(int argc, char* argv[], const Invocation& invocation,
              std::unique_ptr<RemoteControl> server);

// What the user is told when the server cannot be had.
std::string whyNoRemoteControl(const RemoteControlLoad& load, const QString& listenText);

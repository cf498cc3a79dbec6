#pragma once

#include "RemoteControlLoader.h"

#include <variant>

using MakeRemoteControl = RemoteControl* (*)(const QString& listenText);

// The server's entry: built in, or found in its module (loaded once and
// never unloaded: the server's objects live in it).
std::variant<MakeRemoteControl, RemoteControlMissing> remoteControlEntry();

// Finds where the module lies while the program's own file is still where
// it started from: an upgrade may replace it while the program runs.
void findRemoteControlModule();

#pragma once

#include "RemoteControlLoader.h"

#include <variant>

using MakeRemoteControl = RemoteControl* (*)(const QString& listenText);
using MakeScpiControl = ScpiControl* (*)(const QString& listenText);

struct ServerEntries
{
    MakeRemoteControl rigctl;
    MakeScpiControl scpi;
};

// The servers' entries: built in, or found in their module (loaded once and
// never unloaded: the servers' objects live in it).
std::variant<ServerEntries, RemoteControlMissing> remoteControlEntry();

// Finds where the module lies while the program's own file is still where
// it started from: an upgrade may replace it while the program runs.
void findRemoteControlModule();

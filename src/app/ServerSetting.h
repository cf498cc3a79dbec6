#pragma once

#include "PreferenceSwitch.h"
#include "ServerMenuEntry.h"
#include "ServerOption.h"

class RemoteServer;

// A setting the user may turn on for one of the servers: on the command
// line for a run, else as remembered, and in the window's menu.
struct ServerSetting
{
    ServerOption option;
    PreferenceSwitch preference;
    ServerMenuEntry menu;
    // Gives it to the server (its row's), from the next time it listens.
    void (*apply)(RemoteServer& server, bool on);
};

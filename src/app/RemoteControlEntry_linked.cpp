#include "RemoteControlEntry.h"

// Built into the executable: a Windows build is one self-contained file.
std::variant<MakeRemoteControl, RemoteControlMissing> remoteControlEntry()
{
    return &orlendMakeRemoteControl;
}

void findRemoteControlModule()
{
    // Nothing to find: the server is part of the executable.
}

#include "RemoteControlEntry.h"

// Built into the executable: a Windows build is one self-contained file.
std::variant<ServerEntries, RemoteControlMissing> remoteControlEntry()
{
    return ServerEntries{&orlendMakeRemoteControl, &orlendMakeScpiControl};
}

void findRemoteControlModule()
{
    // Nothing to find: the server is part of the executable.
}

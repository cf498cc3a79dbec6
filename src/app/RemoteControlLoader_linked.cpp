#include "RemoteControlLoader.h"

// Built into the executable: a Windows build is one self-contained file.
RemoteControlLoad loadRemoteControl(const QString& listenText)
{
    std::unique_ptr<RemoteControl> remoteControl(orlendMakeRemoteControl(listenText));
    if (!remoteControl) {
        return NoSuchListenAddress{};
    }
    return remoteControl;
}

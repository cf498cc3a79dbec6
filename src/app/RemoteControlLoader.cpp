#include "RemoteControlLoader.h"

#include "RemoteControlEntry.h"

RemoteControlLoad loadRemoteControl(const QString& listenText)
{
    const auto entry = remoteControlEntry();
    if (const auto* missing = std::get_if<RemoteControlMissing>(&entry)) {
        return *missing;
    }
    std::unique_ptr<RemoteControl> remoteControl(std::get<MakeRemoteControl>(entry)(listenText));
    if (!remoteControl) {
        return NoSuchListenAddress{};
    }
    return remoteControl;
}

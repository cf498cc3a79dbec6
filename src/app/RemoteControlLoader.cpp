/*
 * Turns a listen text into a server the caller owns, or into the reason there is none. Both
 * protocols run through one template and differ only in the entry they pick.
 */
#include "RemoteControlLoader.h"

#include "RemoteControlEntry.h"

namespace {

template <typename Control>
ServerLoad<Control> load(Control* (*ServerEntries::*entry)(const QString&),
                         const QString& listenText)
{
    const auto entries = remoteControlEntry();
    if (const auto* missing = std::get_if<RemoteControlMissing>(&entries)) {
        return *missing;
    }
    // Owned at once; a null from the entry is the refusal.
    std::unique_ptr<Control> server((std::get<ServerEntries>(entries).*entry)(listenText));
    if (!server) {
        return NoSuchListenAddress{};
    }
    return server;
}

} // namespace

RemoteControlLoad loadRemoteControl(const QString& listenText)
{
    return load(&ServerEntries::rigctl, listenText);
}

ScpiControlLoad loadScpiControl(const QString& listenText)
{
    return load(&ServerEntries::scpi, listenText);
}

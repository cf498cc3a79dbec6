#pragma once

#include "ListenAddress.h"
#include "PreferenceSwitch.h"
#include "RemoteControlText.h"
#include "ServerMenuEntry.h"
#include "ServerNews.h"
#include "ServerOption.h"
#include "ServerSetting.h"

#include <QString>

#include <memory>
#include <optional>
#include <span>

class RemoteServer;
class RemoteServers;

// One of the program's servers, as every part that offers it reads it:
// the command line, the user's remembered choice, the window's menu, how
// it is made and what the user is told of it.
struct ServerRow
{
    // Where it listens for a run (its value, the address, may be left out).
    ServerOption option;
    // The option's value read: nothing where it is no address; an empty
    // text gives the default address.
    std::optional<ListenAddress> (*address)(const QString& text);
    // Whether the user left it on.
    PreferenceSwitch preference;
    ServerMenuEntry menu;
    // The texts that name it, whatever is told of it.
    RemoteControlText::Server texts;
    // Makes it, the first time it is wanted, on the servers' line.
    std::unique_ptr<RemoteServer> (*make)(RemoteServers& servers);
    // Tells listener whatever the user is to know of it once it listens
    // at address (nothing: it has nothing more to say than that it
    // listens).
    void (*watch)(RemoteServer& server, const ListenAddress& address,
                  ServerNewsListener listener) = nullptr;
    std::span<const ServerSetting> settings = {};
};

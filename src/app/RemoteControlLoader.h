#pragma once

#include "RemoteControl.h"

#include <memory>
#include <variant>

struct NoSuchListenAddress
{
};

// The module is not where the program was installed with it.
struct RemoteControlMissing
{
    QString reason;
};

using RemoteControlLoad =
    std::variant<std::unique_ptr<RemoteControl>, NoSuchListenAddress, RemoteControlMissing>;

// The server for a --listen text ("" for the default address).
RemoteControlLoad loadRemoteControl(const QString& listenText);

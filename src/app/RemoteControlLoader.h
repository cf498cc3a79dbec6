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

template <typename Control>
using ServerLoad =
    std::variant<std::unique_ptr<Control>, NoSuchListenAddress, RemoteControlMissing>;
using RemoteControlLoad = ServerLoad<RemoteControl>;
using ScpiControlLoad = ServerLoad<ScpiControl>;

// The rigctld server for a --listen text ("" for the default address).
RemoteControlLoad loadRemoteControl(const QString& listenText);
// The SCPI server for a --scpi text ("" for the default address).
ScpiControlLoad loadScpiControl(const QString& listenText);

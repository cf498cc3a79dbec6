#pragma once

#include "ListenAddress.h"

#include <QString>

#include <optional>

// A server as the window's menu and the command line start and stop it,
// whatever its protocol.
class RemoteServer
{
public:
    virtual ~RemoteServer() = default;

    // Nothing when listening; otherwise the system's reason.
    virtual std::optional<QString> listen(const ListenAddress& address) = 0;
    // Stops listening and ends every connection.
    virtual void close() = 0;
    virtual bool isListening() const = 0;
};

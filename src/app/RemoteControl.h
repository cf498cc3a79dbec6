#pragma once

#include <QString>

#include <optional>

class RigctlTarget;

// The remote-control server as the program switches it on and off. On Linux
// it is a module of its own, loaded when first switched on: a start without
// it does not load Qt Network and the libraries that brings along.
class RemoteControl
{
public:
    virtual ~RemoteControl() = default;

    // Where it listens, as the user is shown it.
    virtual QString address() const = 0;
    // Whether only this machine can reach it.
    virtual bool isLoopback() const = 0;
    // Serves target from now on (the same one every time); nothing when
    // listening, otherwise the system's reason.
    virtual std::optional<QString> listen(RigctlTarget& target) = 0;
    virtual void close() = 0;
    virtual bool isListening() const = 0;
};

// The module's entry: the server for a --listen text ("" for the default
// address), not yet listening; null when the text is no address.
extern "C" RemoteControl* orlendMakeRemoteControl(const QString& listenText);
// The version of orlend the module was built with: only the program of the
// same version loads it.
extern "C" const char orlendRemoteModuleVersion[];

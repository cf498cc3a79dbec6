#pragma once

#include <QString>

#include <optional>

class RigctlTarget;
class ScpiTarget;

// A server as the program switches it on and off. On Linux the servers are
// a module of their own, loaded when first switched on: a start without
// them does not load Qt Network and the libraries that brings along.
class NetworkServer
{
public:
    virtual ~NetworkServer() = default;

    // Where it listens, as the user is shown it.
    virtual QString address() const = 0;
    // Whether only this machine can reach it.
    virtual bool isLoopback() const = 0;
    virtual void close() = 0;
    virtual bool isListening() const = 0;
};

// Hamlib's rigctld protocol, for radio software.
class RemoteControl : public NetworkServer
{
public:
    // Serves target from now on (the same one every time); nothing when
    // listening, otherwise the system's reason.
    virtual std::optional<QString> listen(RigctlTarget& target) = 0;
};

// SCPI, for lab software.
class ScpiControl : public NetworkServer
{
public:
    // As RemoteControl::listen.
    virtual std::optional<QString> listen(ScpiTarget& target) = 0;
};

// The module's entries: the server for a --listen or --scpi text ("" for
// the default address), not yet listening; null when the text is no
// address.
extern "C" RemoteControl* orlendMakeRemoteControl(const QString& listenText);
extern "C" ScpiControl* orlendMakeScpiControl(const QString& listenText);
// The version of orlend the module was built with: only the program of the
// same version loads it.
extern "C" const char orlendRemoteModuleVersion[];

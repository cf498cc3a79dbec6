#pragma once

#include "PortCommand.h"
#include "RigctlLineTarget.h"

class QTextStream;
class RemoteControl;
class SerialPort;

// orlend --listen ... --no-window: the remote-control server alone, as a
// service runs it, until a termination signal.
class ServerCommand final : public PortCommand
{
    Q_OBJECT

public:
    ServerCommand(SerialPort& port, const SynthesizerSetup& setup, RemoteControl& server,
                  QTextStream& errors);

    // What clients read before the first frame of this run.
    void setEarlierFrequency(RigctlLineTarget::EarlierFrequency earlier);

    std::optional<int> start() override;
    void finish() override;

    // Whether it listened: a service that served is stopped by a signal,
    // which is its ordinary end.
    bool served() const { return m_served; }
    // The dial the line was left at, for the next run's clients.
    std::optional<std::int32_t> lastSent() { return action().lastSent(); }

private:
    RemoteControl& m_server;
    QTextStream& m_errors;
    RigctlLineTarget m_target{pacer()};
    bool m_served = false;
};

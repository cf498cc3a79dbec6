#pragma once

#include "FramePacer.h"
#include "PortCommand.h"
#include "RigctlLineTarget.h"
#include "SetFrequencyAction.h"

class QTextStream;
class RemoteControl;
class SerialPort;
struct SynthesizerSetup;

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
    std::optional<std::int32_t> lastSent() const { return m_action.lastSent(); }

private:
    SerialPort& m_port;
    RemoteControl& m_server;
    QTextStream& m_errors;
    SetFrequencyAction m_action{m_port};
    FramePacer m_pacer{m_action, FramePacer::synthesizerFrameTime()};
    RigctlLineTarget m_target{m_pacer};
    bool m_served = false;
};

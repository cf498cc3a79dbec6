#pragma once

#include "PortCommand.h"

#include "LineTarget.h"

class QTextStream;
class NetworkServer;
class RemoteControl;
class ScpiControl;
class SerialPort;
namespace RemoteControlText {
struct Server;
}

// orlend --listen ... --scpi ... --no-window: the servers alone, as a
// service runs them, until a termination signal.
class ServerCommand final : public PortCommand
{
    Q_OBJECT

public:
    // rigctl, scpi: the servers asked for; either may be null.
    ServerCommand(SerialPort& port, const SynthesizerSetup& setup, RemoteControl* rigctl,
                  ScpiControl* scpi, QTextStream& errors);

    // What clients read before the first frame of this run.
    void setEarlierFrequency(const LineTarget::EarlierFrequency& earlier);

    std::optional<int> start() override;
    void finish() override;

    // Whether it listened: a service that served is stopped by a signal,
    // which is its ordinary end.
    bool served() const { return m_served; }
    // The dial the line was left at, for the next run's clients.
    std::optional<std::int32_t> lastSent() { return action().lastSent(); }

private:
    // Listens, telling the user; whether it does.
    template <typename Server, typename Target>
    bool listen(Server& server, Target& target, const RemoteControlText::Server& kind);

    RemoteControl* m_rigctl;
    ScpiControl* m_scpi;
    QTextStream& m_errors;
    LineTarget m_target{pacer()};
    bool m_served = false;
};

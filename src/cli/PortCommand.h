#pragma once

#include "LineRoad.h"

#include <QObject>

#include <optional>

struct SynthesizerSetup;

// A command-line mode that puts frames on the port through the line's one
// road: --set, --memory, --sweep, --listen --no-window. It runs in the event
// loop, so that a termination signal ends it as cleanly as its own end does.
class PortCommand : public QObject
{
    Q_OBJECT

public:
    // Configures the road's port for the synthesizer's line; frames go out
    // through the setup. The road outlives the command.
    PortCommand(LineRoad& road, const SynthesizerSetup& setup);

    // The exit status when it ends at once (told on standard error).
    virtual std::optional<int> start() = 0;
    // Once the event loop has ended (the command done, or a signal): the
    // frame on its way is let leave or dropped, and the port closed, which
    // removes its lock and puts the line's settings back.
    virtual void finish();

signals:
    // The exit status; the event loop ends with it.
    void finished(int status);

protected:
    SerialPort& port() { return *m_road.port; }
    SetFrequencyAction& action() { return m_road.action; }
    FramePacer& pacer() { return m_road.pacer; }
    FrequencySweep& sweep() { return m_road.sweep; }

private:
    LineRoad& m_road;
};

// Starts the command and runs the event loop until it has finished or a
// termination signal came (status 128 + the signal), then finishes it.
int runToEnd(PortCommand& command);

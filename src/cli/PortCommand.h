#pragma once

#include <QObject>

#include <optional>

class GeneratorLine;
class SynthesizerLine;

// A command-line mode that puts frames on the synthesizer's line: --set,
// --memory, --sweep, servers with --no-window. Each borrows the parts of the
// line it uses. It runs in the event loop, so that a termination signal
// ends it as cleanly as its own end does.
class PortCommand : public QObject
{
    Q_OBJECT

public:
    // The exit status when it ends at once (told on standard error).
    virtual std::optional<int> start() = 0;
    // Once the event loop has ended (the command done, or a signal): what
    // the command ends before the line closes.
    virtual void finish() {}

signals:
    // The exit status; the event loop ends with it.
    void finished(int status);
};

// Starts the command and runs the event loop until it has finished or a
// termination signal came (status 128 + the signal), then finishes it and
// closes the line: the frame on its way is let leave or dropped, and the
// port closed, which removes its lock and puts the line's settings back.
int runToEnd(PortCommand& command, SynthesizerLine& line);
int runToEnd(PortCommand& command, GeneratorLine& line);

#pragma once

#include <QObject>

#include <optional>

// A command-line mode that puts frames on the port and ends when the line
// has taken them: --set, --memory, --sweep. It runs in the event loop, so
// that a termination signal ends it as cleanly as its own end does.
class PortCommand : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The exit status when it ends at once (told on standard error).
    virtual std::optional<int> start() = 0;
    // Once the event loop has ended (the command done, or a signal): the
    // frame on its way is let leave or dropped, and the port closed, which
    // removes its lock and puts the line's settings back.
    virtual void finish() = 0;

signals:
    // The exit status; the event loop ends with it.
    void finished(int status);
};

// Starts the command and runs the event loop until it has finished or a
// termination signal came (status 128 + the signal), then finishes it.
int runToEnd(PortCommand& command);

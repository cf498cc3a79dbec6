#include "PortCommand.h"

#include "GeneratorLine.h"
#include "SynthesizerLine.h"
#include "TerminationSignals.h"

#include <QCoreApplication>

namespace {

int runUntilFinished(PortCommand& command)
{
    // Before the first frame: a signal from then on ends the program here.
    quitOnTerminationSignals();
    // Queued: an end told before the loop runs still ends it.
    QObject::connect(
        &command, &PortCommand::finished, &command,
        [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    if (const auto status = command.start()) {
        return *status;
    }
    return QCoreApplication::exec();
}

template <typename Line> int runToEndOn(PortCommand& command, Line& line)
{
    const int status = runUntilFinished(command);
    command.finish();
    line.close();
    return status;
}

} // namespace

int runToEnd(PortCommand& command, SynthesizerLine& line)
{
    return runToEndOn(command, line);
}

int runToEnd(PortCommand& command, GeneratorLine& line)
{
    return runToEndOn(command, line);
}

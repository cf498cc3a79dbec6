#include "PortCommand.h"

#include "TerminationSignals.h"

#include <QCoreApplication>

int runToEnd(PortCommand& command)
{
    // Before the first frame: a signal from then on ends the program here.
    quitOnTerminationSignals();
    // Queued: an end told before the loop runs still ends it.
    QObject::connect(
        &command, &PortCommand::finished, &command,
        [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    if (const auto status = command.start()) {
        command.finish();
        return *status;
    }
    const int status = QCoreApplication::exec();
    command.finish();
    return status;
}

#include "PortCommand.h"

#include "SerialPort.h"
#include "SynthesizerLine.h"
#include "TerminationSignals.h"

#include <QCoreApplication>

PortCommand::PortCommand(LineRoad& road, const SynthesizerSetup& setup) : m_road(road)
{
    configureSynthesizerLine(port());
    action().setSetup(setup);
}

void PortCommand::finish()
{
    // The frame on its way is given its time on the line, or dropped.
    port().setPortOpen(false);
}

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

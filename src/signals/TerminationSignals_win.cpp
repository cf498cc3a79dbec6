#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

// Called on a thread of the system's: the event loop does the rest.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    static constexpr int kInterrupt = 2; // SIGINT's number, for the exit status
    static constexpr int kHangUp = 1;    // SIGHUP's: the console is going away
    const int signalNumber =
        event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kInterrupt : kHangUp;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [signalNumber] { QCoreApplication::exit(128 + signalNumber); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void quitOnTerminationSignals()
{
    // A GUI program has no console of its own: started from one (through
    // orlend.com), it takes that console's Ctrl+C and closing too.
    AttachConsole(ATTACH_PARENT_PROCESS);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void failWritesToClosedPipes()
{
    // Windows raises no signal for it: the write fails already.
}

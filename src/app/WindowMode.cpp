#include "WindowMode.h"

#include "Form31.h"
#include "JapaneseFont.h"
#include "LineTarget.h"
#include "MachinePort.h"
#include "PortChoice.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "RemoteServers.h"
#include "SynthesizerLine.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "WindowPreferences.h"
#include "WindowServers.h"

#include <QApplication>
#include <QThreadPool>

namespace {

void prepareApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("orlend"));
    // The window's texts are made in the run's language; Qt's own texts in
    // Japanese load at the first input, as nothing shows them before.
    installTranslations(application);
    if (currentLanguage() == Language::Japanese) {
        installQtJapaneseTranslationsAtFirstInput(application);
    }
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlend.Orlend"));
    useJapaneseGothic();
    // Qt's raster engine splits a fill of 96 spans or more across the global
    // thread pool and waits for it. This window's fills are small, and each
    // pool thread keeps a stack and a memory arena of its own: one will do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    quitOnTerminationSignals();
}

} // namespace

int runWindow(int argc, char* argv[], const Invocation& invocation, const ServersAsked& asked)
{
    QApplication application(argc, argv);
    prepareApplication(application);
    Preferences preferences;
    // What lives as long as the window's run, each part made after what it
    // uses, and so ended before it: the servers first, the line last. The
    // line on the command line's port, else the remembered one.
    SynthesizerLine line(makeMachinePort(), chosenDevice(invocation, preferences));
    LineTarget remote(line.pacer());
    Form31 form(line);
    RemoteServers servers(remote);

    wireToPreferences(form, line.action(), preferences, invocation);
    wireRemoteTarget(remote, form, preferences);
    form.show();
    // Closing the window ends the program at once, not only once Qt finds
    // no window of it left: nothing else the event loop may still have (an
    // accessibility call in flight, a timer) keeps it, and its line, alive.
    QObject::connect(&form, &Form31::closed, &form, &QCoreApplication::quit);
    const WindowServers switches(form, preferences, servers, asked);
    const int status = QApplication::exec();
    // Every client ended before the line they were served on.
    servers.close();
    rememberLastFrequency(preferences, form.device(), line.action().lastSent());
    line.close();
    return status;
}

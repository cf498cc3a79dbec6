#include "WindowMode.h"

#include "Form31.h"
#include "GeneratorLine.h"
#include "JapaneseFont.h"
#include "LineTarget.h"
#include "MachinePort.h"
#include "PortChoice.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "RemoteServers.h"
#include "SerialPort.h"
#include "SynthesizerLine.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "WindowGenerators.h"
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

// What one run of the window on a line came to: its exit status, or
// another generator chosen for the port, on whose line it starts again.
struct WindowRun
{
    int status = 0;
    std::optional<LineChoice> chosen;
    std::string device;
};

template <typename Line>
WindowRun runWindowOn(Line& line, const LineChoice& choice, SetFrequencyAction* synthesizer,
                      Preferences& preferences, const Invocation& invocation,
                      const ServersAsked& asked)
{
    // What lives as long as the window's run, each part made after what it
    // uses, and so ended before it: the servers first, the line last.
    LineTarget remote(line.frequencyLine());
    Form31 form{WindowLine(line)};
    RemoteServers servers(remote);

    wireToPreferences(form, synthesizer, preferences, invocation);
    wireRemoteTarget(remote, form, preferences);
    form.show();
    // Closing the window ends the program at once, not only once Qt finds
    // no window of it left: nothing else the event loop may still have (an
    // accessibility call in flight, a timer) keeps it, and its line, alive.
    QObject::connect(&form, &Form31::closed, &form, &QCoreApplication::quit);
    const WindowServers switches(form, preferences, servers, asked);
    const WindowGenerators generators(form, preferences, choice);
    WindowRun run;
    QObject::connect(&generators, &WindowGenerators::chosen, &form,
                     [&run](const LineChoice& chosen) {
                         run.chosen = chosen;
                         QCoreApplication::quit();
                     });
    run.status = QApplication::exec();
    // Every client ended before the line they were served on.
    servers.close();
    run.device = form.device().toStdString();
    rememberLastFrequency(preferences, form.device(), line.action().lastSent());
    line.close();
    return run;
}

} // namespace

int runWindow(int argc, char* argv[], const Invocation& invocation, const ServersAsked& asked)
{
    QApplication application(argc, argv);
    prepareApplication(application);
    Preferences preferences;
    // The line on the command line's port, else the remembered one; what is
    // on it as the command line says, else as remembered for the port.
    std::string device = chosenDevice(invocation, preferences);
    std::optional<LineChoice> chosen = invocation.generator;
    for (;;) {
        std::unique_ptr<SerialPort> port = makeMachinePort();
        port->setCommPort(1);
        if (!device.empty()) {
            port->setDevice(device);
        }
        const QString deviceName = QString::fromStdString(port->device());
        const LineChoice choice = chosen.value_or(preferences.generator(deviceName));
        WindowRun run;
        if (const auto* generator = std::get_if<GeneratorChoice>(&choice)) {
            GeneratorLine line(std::move(port), *generator, device);
            QObject::connect(
                &line.driver(), &GeneratorDriver::identified, &line.driver(),
                [&preferences](const IdentifiedGenerator& unit, const std::string& on) {
                    rememberGeneratorModel(preferences, QString::fromStdString(on), unit);
                });
            run = runWindowOn(line, choice, nullptr, preferences, invocation, asked);
        } else {
            SynthesizerLine line(std::move(port), device);
            run = runWindowOn(line, choice, &line.action(), preferences, invocation, asked);
        }
        if (!run.chosen) {
            return run.status;
        }
        // The window starts again, on the port it had, with the line chosen.
        chosen = run.chosen;
        device = run.device;
    }
}

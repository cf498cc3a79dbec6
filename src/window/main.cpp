/*
 * Reads the command line first and only then creates an application object, because the kind
 * depends on the mode: a QApplication for the window, a QCoreApplication for the rest, which then
 * need no display. Each path returns the process's exit status to main.
 */
#include "CommandLine.h"
#include "Form31.h"
#include "JapaneseFont.h"
#include "PortList.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "SetCommand.h"
#include "SystemSerialPort.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

int runWindow(int argc, char* argv[], const Invocation& invocation)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlend.Orlend"));
    // Translations and font substitution are in place before the form is built, so its widgets are
    // created with them.
    installQtJapaneseTranslations(application);
    substituteJapaneseGothic();
    quitOnTerminationSignals();

    // Declared before the form, so it outlives it: the connection below holds a reference to it.
    Preferences preferences;
    Form31 form(std::make_unique<SystemSerialPort>());
    // A port on the command line wins over the remembered one. It is applied before the connection
    // below, so this step itself stores nothing in the preferences.
    if (const std::optional<QString> device =
            invocation.port ? invocation.port : preferences.port()) {
        form.useDevice(*device);
    }
    QObject::connect(&form, &Form31::portChosen, &form,
                     [&preferences](const QString& device) { preferences.setPort(device); });
    form.show();
    return QApplication::exec();
}

int runWithoutWindow(int argc, char* argv[], const Invocation& invocation)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlend"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORLEND_VERSION));
    QTextStream out(stdout);
    QTextStream errors(stderr);
    switch (invocation.mode) {
    case Invocation::Mode::Help:
        out << commandLineHelp();
        return 0;
    case Invocation::Mode::Version:
        out << "orlend " << ORLEND_VERSION << Qt::endl;
        return 0;
    case Invocation::Mode::ListPorts:
        out << formatPortList(availablePorts());
        return 0;
    case Invocation::Mode::Set: {
        SystemSerialPort port;
        const Preferences preferences;
        // With neither a given nor a remembered port, the serial port keeps the device it was
        // constructed with.
        if (const auto device = invocation.port ? invocation.port : preferences.port()) {
            port.setDevice(device->toStdString());
        }
        return runSetCommand(port, invocation.frequency, errors);
    }
    case Invocation::Mode::Window:
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Taken from argv, because QCoreApplication::arguments needs an application object and none
    // exists yet. The program's name stays in front as the first element.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const auto parsed = parseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "orlend: %s\n「orlend --help」で使い方を表示します。\n",
                     qUtf8Printable(usage->message));
        return SetCommandStatus::kBadUsage;
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    if (invocation.mode == Invocation::Mode::Window) {
        return runWindow(argc, argv, invocation);
    }
    return runWithoutWindow(argc, argv, invocation);
}

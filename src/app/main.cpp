#include "CommandLine.h"
#include "Form31.h"
#include "FrequencySweep.h"
#include "JapaneseFont.h"
#include "MachinePort.h"
#include "MemoryCommands.h"
#include "MemoryText.h"
#include "PacedFrequencySetter.h"
#include "PortList.h"
#include "PortListing.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "RemoteControlLoader.h"
#include "RemoteControlText.h"
#include "SetCommand.h"
#include "SweepCommand.h"
#include "SynthesizerLine.h"
#include "Terminal.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace {

void printError(const std::string& text)
{
    std::fprintf(stderr, "orlend: %s\n", text.c_str());
}

// The device for this run: --port, else the remembered one, else port 1.
std::optional<QString> chosenDevice(const Invocation& invocation, const Preferences& preferences)
{
    return invocation.port ? invocation.port : preferences.port();
}

// The synthesizer's setup on a device: the one saved for it, with what the
// command line sets for this run over it.
SynthesizerSetup setupFor(const QString& device, const Invocation& invocation,
                          const Preferences& preferences)
{
    SynthesizerSetup setup = preferences.setup(device);
    setup.ppmThousandths = invocation.ppmThousandths.value_or(setup.ppmThousandths);
    setup.offsetHz = invocation.offsetHz.value_or(setup.offsetHz);
    setup.multiplier = invocation.multiplier.value_or(setup.multiplier);
    return setup;
}

// What the port's line was left at, for remote clients of the next run.
void rememberLastFrequency(Preferences& preferences, const QString& device,
                           const SetFrequencyAction& action)
{
    if (const auto frequencyHz = action.lastSent()) {
        if (const auto problem = preferences.setLastFrequency(device, *frequencyHz)) {
            printError(problem->toStdString());
        }
    }
}

// What the user is told when the server cannot be had.
std::string whyNoRemoteControl(const RemoteControlLoad& load, const QString& listenText)
{
    if (const auto* missing = std::get_if<RemoteControlMissing>(&load)) {
        return RemoteControlText::moduleMissing(missing->reason.toStdString());
    }
    return RemoteControlText::badAddress(listenText.toStdString());
}

// Starts or stops the server, loading it the first time; says why it cannot
// start. The window's menu shows the outcome.
void switchRemoteControl(bool on, std::unique_ptr<RemoteControl>& server, const QString& listenText,
                         RigctlTarget& target, Form31& form)
{
    if (!on) {
        if (server) {
            server->close();
        }
        form.setRemoteControlState(false, {});
        return;
    }
    if (!server) {
        RemoteControlLoad load = loadRemoteControl(listenText);
        if (auto* loaded = std::get_if<std::unique_ptr<RemoteControl>>(&load)) {
            server = std::move(*loaded);
        } else {
            form.setRemoteControlState(false, {});
            form.showProblem(QString::fromStdString(whyNoRemoteControl(load, listenText)));
            return;
        }
    }
    const std::string shown = server->address().toStdString();
    if (!server->isLoopback()) {
        printError(RemoteControlText::noAuthentication(shown));
    }
    if (const auto reason = server->listen(target)) {
        form.setRemoteControlState(false, {});
        form.showProblem(
            QString::fromStdString(RemoteControlText::cannotListen(shown, reason->toStdString())));
        return;
    }
    form.setRemoteControlState(true, server->address());
}

int runWindow(int argc, char* argv[], const Invocation& invocation,
              std::unique_ptr<RemoteControl> server)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlend.Orlend"));
    useJapaneseGothic();
    // Qt's raster engine splits a fill of 96 spans or more across the global
    // thread pool and waits for it. This window's fills are small, and each
    // pool thread keeps a stack and a memory arena of its own: one will do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    quitOnTerminationSignals();

    Preferences preferences;
    Form31 form(makeMachinePort());
    installQtJapaneseTranslationsAtFirstInput(application);
    form.setPortLister(availablePorts);
    form.setMemories(preferences.memories());
    if (const auto device = chosenDevice(invocation, preferences)) {
        form.useDevice(*device);
    }
    form.setFrequencyAction().setSetup(setupFor(form.device(), invocation, preferences));
    const auto tell = [&form](const std::optional<QString>& problem) {
        if (problem) {
            form.showProblem(*problem);
        }
    };
    // Each port has its synthesizer, and so its setup.
    QObject::connect(&form, &Form31::portChosen, &form, [&](const QString& device) {
        form.setFrequencyAction().setSetup(setupFor(device, invocation, preferences));
        tell(preferences.setPort(device));
    });
    QObject::connect(&form, &Form31::setupChosen, &form, [&](const SynthesizerSetup& setup) {
        tell(preferences.setSetup(form.device(), setup));
    });
    QObject::connect(
        &form, &Form31::memoriesChanged, &form,
        [&](const FrequencyMemories& memories) { tell(preferences.setMemories(memories)); });
    FrequencySweep sweep(form.setFrequencyAction(), PacedFrequencySetter::synthesizerFrameTime());
    form.setSweep(sweep);

    PacedFrequencySetter remote(form.setFrequencyAction(),
                                PacedFrequencySetter::synthesizerFrameTime());
    // Clients read a frequency from the start: the one this port's line had
    // when the program last ended, or what the fields say.
    remote.setEarlierFrequency([&] {
        const auto remembered = preferences.lastFrequency(form.device());
        return remembered ? remembered : form.fieldsFrequency();
    });
    QObject::connect(&remote, &PacedFrequencySetter::frequencySent, &form,
                     &Form31::showRemoteFrequency);
    // Live tuning goes the same paced road as remote sets.
    form.setLiveTuning(preferences.liveTuning());
    QObject::connect(&form, &Form31::liveTuningToggled, &form,
                     [&](bool on) { tell(preferences.setLiveTuning(on)); });
    QObject::connect(&form, &Form31::tuned, &form, [&](std::int32_t dialHz) {
        if (const auto refusal = remote.tune(dialHz)) {
            form.presentTuningRefusal(*refusal);
        }
    });
    QObject::connect(&remote, &PacedFrequencySetter::tunedFrequencySent, &form,
                     &Form31::showTunedFrequency);
    QObject::connect(&remote, &PacedFrequencySetter::tuningLost, &form, &Form31::showTuningLost);
    const QString listenText = invocation.listen.value_or(QString());
    QObject::connect(&form, &Form31::remoteControlToggled, &form, [&](bool on) {
        switchRemoteControl(on, server, listenText, remote, form);
        tell(preferences.setRemoteControl(server && server->isListening()));
    });

    form.show();
    if (server || preferences.remoteControl()) {
        // Once the window is up, so that a box can stand in front of it.
        QTimer::singleShot(0, &form,
                           [&] { switchRemoteControl(true, server, listenText, remote, form); });
    }
    const int status = QApplication::exec();
    rememberLastFrequency(preferences, form.device(), form.setFrequencyAction());
    return status;
}

// orlend --listen ... --no-window: the server alone, as a service runs it.
int runServer(int argc, char* argv[], const Invocation& invocation, RemoteControl& server)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlend"));
    Preferences preferences;
    const std::unique_ptr<SerialPort> port = makeMachinePort();
    configureSynthesizerLine(*port);
    if (const auto device = chosenDevice(invocation, preferences)) {
        port->setDevice(device->toStdString());
    }
    SetFrequencyAction action(*port);
    const QString device = QString::fromStdString(port->device());
    action.setSetup(setupFor(device, invocation, preferences));
    PacedFrequencySetter remote(action, PacedFrequencySetter::synthesizerFrameTime());
    remote.setEarlierFrequency([&] { return preferences.lastFrequency(device); });
    const std::string shown = server.address().toStdString();
    if (!server.isLoopback()) {
        printError(RemoteControlText::noAuthentication(shown));
    }
    if (const auto reason = server.listen(remote)) {
        printError(RemoteControlText::cannotListen(shown, reason->toStdString()));
        return SetCommandStatus::kPortFailure;
    }
    printError(RemoteControlText::listening(shown));
    quitOnTerminationSignals();
    QCoreApplication::exec();
    server.close();
    port->setPortOpen(false);
    rememberLastFrequency(preferences, device, action);
    return 0;
}

// orlend --sweep: until its last frame has left, or a termination signal.
int runSweep(SerialPort& port, const SweepSettings& sweep, const SynthesizerSetup& setup,
             QTextStream& errors)
{
    SweepCommand command(port, sweep, setup, PacedFrequencySetter::synthesizerFrameTime(), errors,
                         standardErrorIsTerminal());
    if (const auto status = command.start()) {
        return *status;
    }
    quitOnTerminationSignals();
    QObject::connect(&command, &SweepCommand::finished, &command,
                     [](int status) { QCoreApplication::exit(status); });
    const int status = QCoreApplication::exec();
    command.finish();
    return status;
}

int runWithoutWindow(int argc, char* argv[], const Invocation& invocation)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlend"));
    QTextStream out(stdout);
    QTextStream errors(stderr);
    switch (invocation.mode) {
    case Invocation::Mode::Help:
        out << commandLineHelp();
        return 0;
    case Invocation::Mode::Version:
        out << "orlend " << ORLEND_VERSION << "\n"
            << "Licence GPL-3.0-or-later: GNU GPL version 3 or later "
               "<https://www.gnu.org/licenses/gpl.html>.\n"
            << "This is free software: you are free to change and redistribute it.\n"
            << "There is NO WARRANTY, to the extent permitted by law." << Qt::endl;
        return 0;
    case Invocation::Mode::ListPorts: {
        const Preferences preferences;
        out << formatPortList(availablePorts(), [&](const PortInfo& port) {
            const SynthesizerSetup byName =
                preferences.setup(QString::fromStdString(port.preferredName()));
            return byName.isIdentity() ? preferences.setup(QString::fromStdString(port.device))
                                       : byName;
        });
    }
        return 0;
    case Invocation::Mode::Set:
    case Invocation::Mode::Memory:
    case Invocation::Mode::Sweep: {
        const std::unique_ptr<SerialPort> port = makeMachinePort();
        const Preferences preferences;
        if (const auto device = chosenDevice(invocation, preferences)) {
            port->setDevice(device->toStdString());
        }
        const QString device = QString::fromStdString(port->device());
        const SynthesizerSetup setup = setupFor(device, invocation, preferences);
        if (invocation.mode == Invocation::Mode::Sweep) {
            return runSweep(*port, invocation.sweep, setup, errors);
        }
        QString frequency = invocation.frequency;
        if (invocation.mode == Invocation::Mode::Memory) {
            const FrequencyMemories memories = preferences.memories();
            const FrequencyMemory* memory =
                findMemory(memories, invocation.memoryName.toStdString());
            if (!memory) {
                errors << QString::fromStdString(
                              MemoryText::noSuchMemory(invocation.memoryName.toStdString()))
                       << Qt::endl;
                return SetCommandStatus::kRefusedInput;
            }
            frequency = QString::number(memory->hertz);
        }
        return runSetCommand(*port, frequency, setup, errors);
    }
    case Invocation::Mode::ListMemories:
        out << formatMemoryList(Preferences().memories());
        return 0;
    case Invocation::Mode::ImportMemories: {
        Preferences preferences;
        FrequencyMemories memories = preferences.memories();
        const int status = importMemoryCsv(invocation.memoryFile, memories, errors);
        if (const auto problem = preferences.setMemories(memories)) {
            printError(problem->toStdString());
            return SetCommandStatus::kRefusedInput;
        }
        return status;
    }
    case Invocation::Mode::ExportMemories:
        return exportMemoryCsv(invocation.memoryFile, Preferences().memories(), out, errors);
    case Invocation::Mode::Window:
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const auto parsed = parseCommandLine(arguments);
    const auto usageError = [](const std::string& message) {
        std::fprintf(stderr, "orlend: %s\n「orlend --help」で使い方を表示します。\n",
                     message.c_str());
        return SetCommandStatus::kBadUsage;
    };
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return usageError(usage->message.toStdString());
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    // A server asked for on the command line is loaded at once: a wrong
    // address is a usage error, before anything else.
    std::unique_ptr<RemoteControl> server;
    if (invocation.listen) {
        RemoteControlLoad load = loadRemoteControl(*invocation.listen);
        if (std::holds_alternative<NoSuchListenAddress>(load)) {
            return usageError(RemoteControlText::badAddress(invocation.listen->toStdString()));
        }
        if (auto* loaded = std::get_if<std::unique_ptr<RemoteControl>>(&load)) {
            server = std::move(*loaded);
        } else {
            printError(whyNoRemoteControl(load, *invocation.listen));
            return SetCommandStatus::kPortFailure;
        }
    }
    if (invocation.mode != Invocation::Mode::Window) {
        return runWithoutWindow(argc, argv, invocation);
    }
    if (!invocation.window) {
        return runServer(argc, argv, invocation, *server);
    }
    return runWindow(argc, argv, invocation, std::move(server));
}

#include "CommandLine.h"
#include "GeneratorLine.h"
#include "GeneratorLineText.h"
#include "LineJournal.h"
#include "LineTarget.h"
#include "MachinePort.h"
#include "MemoryCommands.h"
#include "PortChoice.h"
#include "PortList.h"
#include "PortListing.h"
#include "Preferences.h"
#include "ProgramFolder.h"
#include "RemoteControlText.h"
#include "RemoteServer.h"
#include "RemoteServers.h"
#include "SerialPort.h"
#include "ServerCommand.h"
#include "ServerTable.h"
#include "ServersAsked.h"
#include "SetCommand.h"
#include "SetOutcomeText.h"
#include "SweepCommand.h"
#include "SynthesizerLine.h"
#include "Terminal.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "Version.h"
#include "WindowMode.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

int usageError(const std::string& message)
{
    std::fprintf(stderr, "orlend: %s\n%s\n", message.c_str(),
                 qUtf8Printable(translate("main", "「orlend --help」で使い方を表示します。")));
    return ExitStatus::kBadUsage;
}

// The modes that need no port.
std::optional<int> runWithoutPort(const Invocation& invocation, Preferences& preferences,
                                  QTextStream& out, QTextStream& errors)
{
    switch (invocation.mode) {
    case Invocation::Mode::Help:
        out << commandLineHelp(serverOptions());
        return 0;
    case Invocation::Mode::Version:
        out << versionText(QStringLiteral(ORLEND_VERSION));
        return 0;
    case Invocation::Mode::ListPorts:
        out << formatPortList(availablePorts(), [&](const PortInfo& port) {
            const SynthesizerSetup byName =
                preferences.setup(QString::fromStdString(port.preferredName()));
            return byName.isIdentity() ? preferences.setup(QString::fromStdString(port.device))
                                       : byName;
        });
        return 0;
    case Invocation::Mode::ListMemories:
        out << formatMemoryList(preferences.memories());
        return 0;
    case Invocation::Mode::ImportMemories:
        return importMemoryCsv(invocation.memoryFile, preferences, errors);
    case Invocation::Mode::ExportMemories:
        return exportMemoryCsv(invocation.memoryFile, preferences.memories(), out, errors);
    case Invocation::Mode::Set:
    case Invocation::Mode::Memory:
    case Invocation::Mode::Sweep:
    case Invocation::Mode::Window:
        break;
    }
    return std::nullopt;
}

// The servers asked for with --no-window, alone on the line, as a service
// runs them; made after the line and ended before it. afterServing: what is
// remembered of the line once they have ended.
template <typename Line>
int serve(Line& line, FrequencyLine& frequencyLine, const ServersAsked& asked,
          Preferences& preferences, QTextStream& errors, const std::function<void()>& afterServing)
{
    const QString device = QString::fromStdString(line.port().device());
    LineTarget target(frequencyLine);
    // Read once: nothing changes it before this run ends.
    const std::optional<std::int32_t> earlier = preferences.lastFrequency(device);
    target.setEarlierFrequency([earlier] { return earlier; });
    // What becomes of the line goes to the service's journal.
    LineJournal journal(line.port(), target, errors);
    RemoteServers servers(target);
    std::vector<ServerToListen> listening;
    for (const ServerRow& row : serverRows()) {
        const auto address = asked.addresses.find(&row);
        if (address == asked.addresses.end()) {
            continue;
        }
        RemoteServer& server = servers.server(row);
        for (const ServerSetting& setting : row.settings) {
            setting.apply(server, asked.settings.contains(&setting));
        }
        // All the user is to know of it goes to the journal too.
        if (row.watch) {
            row.watch(server, address->second, [&errors](const ServerNews& news) {
                errors << "orlend: " << QString::fromStdString(news.text) << Qt::endl;
            });
        }
        listening.push_back({server, address->second, row.texts});
    }
    ServerCommand command(std::move(listening), errors);
    const int status = runToEnd(command, line);
    afterServing();
    return command.served() ? 0 : status;
}

// The frequency --set or --memory asks for, or nothing when the memory is
// not there (told).
std::optional<QString> frequencyAsked(const Invocation& invocation, Preferences& preferences,
                                      QTextStream& errors)
{
    return invocation.mode == Invocation::Mode::Set
               ? std::optional(invocation.frequency)
               : memoryFrequency(preferences.memories(), invocation.memoryName, errors);
}

// A mode on the line, without a window: each a command run to its end.
template <typename Line>
int runCommand(
    const Invocation& invocation, Line& line, FrequencyLine& frequencyLine,
    const ServersAsked& asked, Preferences& preferences, QTextStream& errors,
    const std::function<void()>& afterServing = [] {})
{
    switch (invocation.mode) {
    case Invocation::Mode::Sweep: {
        FrequencySweep sweep(frequencyLine);
        SweepCommand command(sweep, frequencyLine, invocation.sweep, errors,
                             standardErrorIsTerminal());
        return runToEnd(command, line);
    }
    case Invocation::Mode::Set:
    case Invocation::Mode::Memory: {
        const std::optional<QString> frequency = frequencyAsked(invocation, preferences, errors);
        if (!frequency) {
            return ExitStatus::kRefusedInput;
        }
        SetCommand command(frequencyLine, *frequency, errors);
        return runToEnd(command, line);
    }
    default:
        return serve(line, frequencyLine, asked, preferences, errors, afterServing);
    }
}

// The modes on a generator's line: the model found is told on standard
// error and remembered for the port.
int runOnGenerator(const Invocation& invocation, std::unique_ptr<SerialPort> port,
                   const GeneratorChoice& choice, const ServersAsked& asked,
                   Preferences& preferences, QTextStream& errors)
{
    GeneratorLine line(std::move(port), choice, chosenDevice(invocation, preferences));
    QObject::connect(&line.driver(), &GeneratorDriver::identified, &line.driver(),
                     [&](const IdentifiedGenerator& unit, const std::string& device) {
                         errors << "orlend: "
                                << QString::fromStdString(
                                       GeneratorLineText::modelFound(unit, device))
                                       .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                << Qt::endl;
                         rememberGeneratorModel(preferences, QString::fromStdString(device), unit);
                     });
    return runCommand(invocation, line, line.frequencyLine(), asked, preferences, errors);
}

// The modes on the port, without a window, on whatever the user put on the
// line.
int runOnPort(const Invocation& invocation, const ServersAsked& asked, Preferences& preferences,
              QTextStream& errors)
{
    const std::string device = chosenDevice(invocation, preferences);
    std::unique_ptr<SerialPort> port = makeMachinePort();
    // Port 1's device where none is chosen, as either line names it.
    port->setCommPort(1);
    if (!device.empty()) {
        port->setDevice(device);
    }
    const LineChoice choice =
        lineChoiceFor(QString::fromStdString(port->device()), invocation, preferences);
    if (const auto* generator = std::get_if<GeneratorChoice>(&choice)) {
        // A generator outputs what it is set to: no setup to go through.
        if (invocation.ppmThousandths || invocation.offsetHz || invocation.multiplier) {
            return usageError(translate("main",
                                        "--ppm、--offset、--multiplier は DDS（--generator dds）"
                                        "だけに使えます。")
                                  .toStdString());
        }
        return runOnGenerator(invocation, std::move(port), *generator, asked, preferences, errors);
    }
    SynthesizerLine line(std::move(port), device);
    const QString deviceName = QString::fromStdString(line.port().device());
    const SynthesizerSetup setup = setupFor(deviceName, invocation, preferences);
    if (!hasSettableDial(setup)) {
        return usageError(SetOutcomeText::noSettableDial());
    }
    line.action().setSetup(setup);
    return runCommand(invocation, line, line.frequencyLine(), asked, preferences, errors, [&] {
        rememberLastFrequency(preferences, deviceName, line.action().lastSent());
    });
}

// What the command line asked of the servers, or the usage error of an
// address that is none.
std::variant<ServersAsked, std::string> serversAsked(const Invocation& invocation)
{
    ServersAsked asked;
    for (const ServerRow& row : serverRows()) {
        const auto text = invocation.serverOptions.find(QLatin1String(row.option.name));
        if (text != invocation.serverOptions.end()) {
            const auto address = row.address(*text);
            if (!address) {
                return RemoteControlText::badAddress(row.texts, text->toStdString());
            }
            asked.addresses.emplace(&row, *address);
        }
        for (const ServerSetting& setting : row.settings) {
            if (invocation.serverOptions.contains(QLatin1String(setting.option.name))) {
                asked.settings.insert(&setting);
            }
        }
    }
    return asked;
}

} // namespace

int main(int argc, char* argv[])
{
    failWritesToClosedPipes();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Every text of the run in its language, a usage error's included.
    const Language language =
        chooseLanguage(languageAsked(arguments), Preferences::rememberedLanguage(),
                       QLocale::system().uiLanguages());
    if (!useLanguage(language, translationFolders())) {
        // Said in English: whoever asked for a translation reads no Japanese.
        std::fprintf(stderr,
                     "orlend: the translation for \"%s\" (orlend_%s.qm) is not installed; "
                     "going on in Japanese.\n",
                     qUtf8Printable(languageCode(language)),
                     qUtf8Printable(languageCode(language)));
    }
    const auto parsed = parseCommandLine(arguments, serverOptions());
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return usageError(usage->message.toStdString());
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    // The servers' addresses are read at once: a wrong one is a usage
    // error, before anything else.
    const auto servers = serversAsked(invocation);
    if (const auto* wrong = std::get_if<std::string>(&servers)) {
        return usageError(*wrong);
    }
    const ServersAsked& asked = std::get<ServersAsked>(servers);
    if (invocation.mode == Invocation::Mode::Window && invocation.window) {
        return runWindow(argc, argv, invocation, asked);
    }
    // Without a window nothing needs GLib's main loop, which wakes itself
    // through a file descriptor whenever a socket's notifier changes: three
    // system calls more for every request a server answers.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlend"));
    installTranslations(application);
    QTextStream out(stdout);
    QTextStream errors(stderr);
    Preferences preferences;
    if (const auto status = runWithoutPort(invocation, preferences, out, errors)) {
        return *status;
    }
    return runOnPort(invocation, asked, preferences, errors);
}

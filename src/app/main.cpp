#include "CommandLine.h"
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
#include "RemoteServers.h"
#include "ServerCommand.h"
#include "SetCommand.h"
#include "SetOutcomeText.h"
#include "SweepCommand.h"
#include "SynthesizerLine.h"
#include "Terminal.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "Version.h"
#include "Vxi11Finding.h"
#include "Vxi11Server.h"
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
    return SetCommandStatus::kBadUsage;
}

// The modes that need no port.
std::optional<int> runWithoutPort(const Invocation& invocation, Preferences& preferences,
                                  QTextStream& out, QTextStream& errors)
{
    switch (invocation.mode) {
    case Invocation::Mode::Help:
        out << commandLineHelp();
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

// --listen ... --scpi ... --no-window: the servers alone on the line, as a
// service runs them; made after the line and ended before it.
int serve(SynthesizerLine& line, const ServerAddresses& addresses, Preferences& preferences,
          QTextStream& errors)
{
    const QString device = QString::fromStdString(line.port().device());
    LineTarget target(line.pacer());
    // Read once: nothing changes it before this run ends.
    const std::optional<std::int32_t> earlier = preferences.lastFrequency(device);
    target.setEarlierFrequency([earlier] { return earlier; });
    // What becomes of the line goes to the service's journal.
    LineJournal journal(line.port(), target, errors);
    RemoteServers servers(target);
    std::vector<ServerToListen> asked;
    if (addresses.rigctl) {
        asked.push_back({servers.server(RemoteServers::Protocol::Rigctl), *addresses.rigctl,
                         RemoteControlText::kRigctl});
    }
    if (addresses.scpi) {
        asked.push_back({servers.server(RemoteServers::Protocol::Scpi), *addresses.scpi,
                         RemoteControlText::kScpi});
    }
    if (addresses.vxi11) {
        Vxi11Server& vxi11 = servers.vxi11();
        vxi11.setAlternatingPorts(addresses.vxi11AlternatePorts);
        asked.push_back({vxi11, *addresses.vxi11, RemoteControlText::kVxi11});
        // Where clients find it, once rpcbind or port 111 has answered, and
        // whenever that changes.
        QObject::connect(&vxi11, &Vxi11Server::reachChanged, &vxi11,
                         [&vxi11, &errors, address = *addresses.vxi11] {
                             if (vxi11.isListening()) {
                                 errors
                                     << "orlend: "
                                     << QString::fromStdString(vxi11Finding(vxi11.reach(), address))
                                     << Qt::endl;
                             }
                         });
    }
    ServerCommand command(std::move(asked), errors);
    const int status = runToEnd(command, line);
    rememberLastFrequency(preferences, device, line.action().lastSent());
    return command.served() ? 0 : status;
}

// The modes on the port, without a window: each a command run to its end.
int runOnPort(const Invocation& invocation, const ServerAddresses& addresses,
              Preferences& preferences, QTextStream& errors)
{
    SynthesizerLine line(makeMachinePort(), chosenDevice(invocation, preferences));
    const QString device = QString::fromStdString(line.port().device());
    const SynthesizerSetup setup = setupFor(device, invocation, preferences);
    if (!hasSettableDial(setup)) {
        return usageError(SetOutcomeText::noSettableDial());
    }
    line.action().setSetup(setup);
    switch (invocation.mode) {
    case Invocation::Mode::Sweep: {
        SweepCommand command(line.sweep(), line.port(), invocation.sweep, errors,
                             standardErrorIsTerminal());
        return runToEnd(command, line);
    }
    case Invocation::Mode::Set:
    case Invocation::Mode::Memory: {
        const std::optional<QString> frequency =
            invocation.mode == Invocation::Mode::Set
                ? invocation.frequency
                : memoryFrequency(preferences.memories(), invocation.memoryName, errors);
        if (!frequency) {
            return SetCommandStatus::kRefusedInput;
        }
        SetCommand command(line.pacer(), *frequency, errors);
        return runToEnd(command, line);
    }
    default:
        return serve(line, addresses, preferences, errors);
    }
}

// Reads the address the command line gave a server, if any, into address;
// a text that is none is a usage error.
std::optional<int> readAsked(const std::optional<QString>& listenText,
                             std::optional<ListenAddress> (*parse)(const QString&),
                             const RemoteControlText::Server& kind,
                             std::optional<ListenAddress>& address)
{
    if (!listenText) {
        return std::nullopt;
    }
    address = parse(*listenText);
    if (!address) {
        return usageError(RemoteControlText::badAddress(kind, listenText->toStdString()));
    }
    return std::nullopt;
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
    const auto parsed = parseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return usageError(usage->message.toStdString());
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    // The servers' addresses are read at once: a wrong one is a usage
    // error, before anything else.
    ServerAddresses addresses;
    const auto rigctlAddress = [](const QString& text) {
        return parseListenAddress(text, ListenAddress::kRigctlPort);
    };
    const auto scpiAddress = [](const QString& text) {
        return parseListenAddress(text, ListenAddress::kScpiPort);
    };
    for (const auto& [text, parse, kind, address] :
         {std::tuple{&invocation.listen, +rigctlAddress, &RemoteControlText::kRigctl,
                     &addresses.rigctl},
          {&invocation.scpi, +scpiAddress, &RemoteControlText::kScpi, &addresses.scpi},
          {&invocation.vxi11, &parseListenHost, &RemoteControlText::kVxi11, &addresses.vxi11}}) {
        if (const auto status = readAsked(*text, parse, *kind, *address)) {
            return *status;
        }
    }
    addresses.vxi11AlternatePorts = invocation.vxi11AlternatePorts;
    if (invocation.mode == Invocation::Mode::Window && invocation.window) {
        return runWindow(argc, argv, invocation, addresses);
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
    return runOnPort(invocation, addresses, preferences, errors);
}

#pragma once

#include "Language.h"
#include "LineChoice.h"
#include "ServerOption.h"
#include "SweepPlan.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

// What the user asked for on the command line.
struct Invocation
{
    enum class Mode
    {
        Window,    // the program as usual
        ListPorts, // print the ports and end
        Set,       // send one frequency and end, no window
        Memory,    // send a remembered frequency and end
        ListMemories,
        ImportMemories,
        ExportMemories,
        Sweep, // step the frequency from one end to the other, paced by the line
        Help,
        Version,
    };
    Mode mode = Mode::Window;
    std::optional<QString> port; // --port, for this run only
    // --generator, for this run only, over the one remembered for the port.
    std::optional<LineChoice> generator;
    QString frequency;   // --set
    QString memoryName;  // --memory
    QString memoryFile;  // --import-memories, --export-memories ("-": stdout)
    SweepSettings sweep; // --sweep, --dwell, --repeat
    // The servers' options given, by name: an address as written (empty
    // for the default), a setting with no value.
    QMap<QString, QString> serverOptions;
    std::optional<Language> language; // --language, for this run only
    bool window = true;               // false with --no-window
    // --ppm, --offset and --multiplier: the synthesizer's setup for this
    // run, over the one remembered for the port.
    std::optional<std::int64_t> ppmThousandths;
    std::optional<std::int32_t> offsetHz;
    std::optional<int> multiplier;
};

// Bad usage: what to print on stderr (exit status 2, no window).
struct UsageError
{
    QString message;
};

// arguments includes the program's name, as QCoreApplication::arguments();
// servers: the servers' options, in the order --help shows them.
std::variant<Invocation, UsageError> parseCommandLine(const QStringList& arguments,
                                                      std::span<const ServerOption> servers);

// The language --language names, read before the rest so that every text
// of the run, a usage error's included, is in it; nothing when it names
// none (the parser then says so).
std::optional<Language> languageAsked(const QStringList& arguments);

QString commandLineHelp(std::span<const ServerOption> servers);
// orlend --version: the version and the licence.
QString versionText(const QString& version);

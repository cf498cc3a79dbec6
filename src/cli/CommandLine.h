#pragma once

#include "Language.h"
#include "SweepPlan.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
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
    std::optional<QString> port;      // --port, for this run only
    QString frequency;                // --set
    QString memoryName;               // --memory
    QString memoryFile;               // --import-memories, --export-memories ("-": stdout)
    SweepSettings sweep;              // --sweep, --dwell, --repeat
    std::optional<QString> listen;    // --listen; empty for the default address
    std::optional<QString> scpi;      // --scpi; likewise
    std::optional<QString> vxi11;     // --vxi11; likewise
    bool vxi11AlternatePorts = false; // --vxi11-alternate-ports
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

// arguments includes the program's name, as QCoreApplication::arguments().
std::variant<Invocation, UsageError> parseCommandLine(const QStringList& arguments);

// The language --language names, read before the rest so that every text
// of the run, a usage error's included, is in it; nothing when it names
// none (the parser then says so).
std::optional<Language> languageAsked(const QStringList& arguments);

QString commandLineHelp();
// orlend --version: the version and the licence.
QString versionText(const QString& version);

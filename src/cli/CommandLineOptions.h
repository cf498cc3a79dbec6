#pragma once

#include "CommandLine.h"

#include <cstddef>
#include <optional>
#include <span>

class QCommandLineParser;

// When an option is read, and what it may stand beside.
enum class OptionPhase
{
    First,  // --language: every later message is in the language it names
    Run,    // --help, --version: the run is that and nothing else
    Setup,  // the port, the servers, the synthesizer's setup: any run
    Action, // what a run without a window does, one at a time
    Sweep,  // only with --sweep
};

// One option of the command line, as --help shows it and as it is read.
struct CommandLineOption
{
    const char* letter; // nullptr: the long name only
    const char* name;
    const char* valueName; // nullptr: it takes no value
    // In the "CommandLine" context of the translations; %1 stands for the
    // servers' addresses' options ("--a, --b or --c").
    const char* help;
    OptionPhase phase;
    // Reads the option into the invocation: nothing, or what is wrong with
    // it (a usage error).
    std::optional<QString> (*read)(const QCommandLineParser& parser, const QString& value,
                                   Invocation& invocation);
};

// Every option, in the order --help shows them.
std::span<const CommandLineOption> commandLineOptions();
// Where the servers' options go among them: before this many.
std::size_t serverOptionsPlace();

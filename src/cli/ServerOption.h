#pragma once

// A command-line option of one of the program's servers, which the
// program hands to the command line: where the server listens (a value
// that may be left out, for its default address), or a setting of it (no
// value).
struct ServerOption
{
    const char* name;
    const char* valueName; // nullptr: a setting, which takes no value
    const char* help;      // in the "CommandLine" context of the translations
    // A setting's: the option of its server, without which no window can
    // turn that server on.
    const char* server = nullptr;
};

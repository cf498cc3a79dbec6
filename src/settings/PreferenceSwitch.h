#pragma once

// A choice the user turns on or off and the program remembers: a server,
// or a setting of one.
struct PreferenceSwitch
{
    // Where the settings file keeps it ("group/name").
    const char* key;
    // What a warning calls it, in the "Preferences" context of the
    // translations (a name without a translation is shown as it is).
    const char* name;
};

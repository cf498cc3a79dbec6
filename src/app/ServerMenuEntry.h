#pragma once

// A server's entry in the window's menu, or one of its settings': texts in
// the "WindowMenu" context of the translations, the one while on saying
// where it listens (%1) where it has one.
struct ServerMenuEntry
{
    const char* objectName;
    const char* whileOn;
    const char* whileOff;
};

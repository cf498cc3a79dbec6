#pragma once

#include <string>

// What the user is told about the servers, in the window and on stderr,
// whichever server it is: each server's row gives its names, its option and
// who else may hold its port.
namespace RemoteControlText {

// Which server a text is about.
struct Server
{
    const char* name;      // as the user knows it
    const char* shortName; // once the name has been given
    const char* option;    // the command-line option of its address
    const char* peers;     // programs that may hold its port
    const char* forms;     // how its address is written
};

std::string listening(const Server& server, const std::string& address);
std::string cannotListen(const Server& server, const std::string& address,
                         const std::string& reason);
// The same without a window, where the program serves nothing else: it
// ends (a line of its own, for the journal).
std::string cannotServe(const Server& server, const std::string& address,
                        const std::string& reason);
// Anyone who reaches the address can set the frequency.
std::string noAuthentication(const Server& server, const std::string& address);
std::string badAddress(const Server& server, const std::string& text);
} // namespace RemoteControlText

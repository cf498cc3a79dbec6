#pragma once

#include <string>

// What the user is told about remote control, in the window and on stderr.
namespace RemoteControlText {
std::string listening(const std::string& address);
std::string cannotListen(const std::string& address, const std::string& reason);
// Anyone who reaches the address can set the frequency.
std::string noAuthentication(const std::string& address);
std::string badAddress(const std::string& text);
// The server's module is not where it was installed.
std::string moduleMissing(const std::string& reason);
} // namespace RemoteControlText

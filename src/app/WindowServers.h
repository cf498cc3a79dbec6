#pragma once

#include "RemoteControlLoader.h"

#include <memory>

class Form31;
class LineTarget;
class Preferences;
struct Invocation;

// The window's two servers, rigctl and SCPI, on the window's road to the
// line: switched from its menu, loaded the first time they are wanted, and
// started once the window is up where the command line asked for them or
// the user left them on. rigctl and scpi: loaded already when the command
// line asked; they must outlive the window's event loop.
void wireServers(Form31& form, Preferences& preferences, LineTarget& target,
                 const Invocation& invocation, std::unique_ptr<RemoteControl>& rigctl,
                 std::unique_ptr<ScpiControl>& scpi);

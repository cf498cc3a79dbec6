#pragma once

class Form31;
class SetFrequencyAction;
class LineTarget;
class Preferences;
struct Invocation;

// The window and what the user chose before: the port chosen in the window,
// each port's synthesizer setup, the memories, the language and live
// tuning, each remembered when the user changes it. synthesizer: the
// window's line's action, whose setup follows the port in use; none on a
// generator's line.
void wireToPreferences(Form31& form, SetFrequencyAction* synthesizer, Preferences& preferences,
                       const Invocation& invocation);

// Remote clients read a frequency from the start: the one this port's line
// had when the program last ended, or what the window's fields say; and the
// window shows what they send.
void wireRemoteTarget(LineTarget& target, Form31& form, Preferences& preferences);

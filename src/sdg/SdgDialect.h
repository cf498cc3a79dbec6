#pragma once

#include "ScpiInstrument.h"

#include <string>
#include <string_view>

// The dialect of Siglent's SDG generators, as Siglent's oscilloscopes drive
// a generator for a Bode plot: IDN-SGLT-PRI?, and C1:BSWV (the basic wave)
// and C1:OUTP (the output) with their comma-separated pairs, several
// commands to a message separated by ';', a channel prefix going on to the
// commands after it. The synthesizer has one channel and one wave: a sine
// of the frequency set, whose amplitude it does not set. What it cannot do
// is refused into the instrument's error queue, as SCPI's refusals are, and
// nothing goes on the line for it.
namespace SdgDialect {

// What the generator is set to beyond the frequency, kept to be told back;
// one for the instrument, whichever link set it.
struct Wave
{
    std::string amplitude = "4"; // AMP, volts peak to peak
    std::string offset = "0";    // OFST, volts
    std::string phase = "0";     // PHSE, degrees
    bool outputOn = false;       // OUTP ON|OFF
    std::string load = "HZ";     // OUTP LOAD: 50 or HZ (high impedance)
};

// What the scope asks for at IDN-SGLT-PRI?, beginning as it expects.
inline constexpr std::string_view kIdentity = "IDN-SGLT-PRI SDG1062X";

// Whether a message is in this dialect, by its form: it begins with a
// channel (C1:) or IDN-SGLT-PRI. Everything else is SCPI's.
bool isSdgMessage(std::string_view message);

// Runs a whole message against the instrument, its frequencies on the
// instrument's line (failures to its queue, counted for clientFailures);
// what it answers: the answers of its queries on one line, joined by ';',
// or nothing.
std::string run(std::string_view message, ScpiInstrument& instrument, Wave& wave,
                const ScpiInstrument::FailureCount& clientFailures);

} // namespace SdgDialect

#pragma once

#include "ScpiCommandTable.h"

#include <string>
#include <string_view>

// The dialect of Siglent's SDG generators, as Siglent's oscilloscopes drive
// a generator for a Bode plot: IDN-SGLT-PRI?, and C1:BSWV (the basic wave)
// and C1:OUTP (the output) with their comma-separated pairs. It is a table
// of commands on the SCPI reader: several commands to a message separated
// by ';', a channel going on to the relative headers after it as a path
// does. The synthesizer has one channel and one wave: a sine of the
// frequency set, whose amplitude it does not set. What it cannot do is
// refused into the instrument's error queue, as SCPI's refusals are, and
// nothing goes on the line for it.
class SdgDialect
{
public:
    // What the generator is set to beyond the frequency, kept to be told
    // back; one for the instrument, whichever client set it.
    struct Wave
    {
        std::string amplitude = "4"; // AMP, volts peak to peak
        std::string offset = "0";    // OFST, volts
        std::string phase = "0";     // PHSE, degrees
        bool outputOn = false;       // OUTP ON|OFF
        std::string load = "HZ";     // OUTP LOAD: 50 or HZ (high impedance)
    };

    // What the scope asks for at IDN-SGLT-PRI?, beginning as it expects.
    static constexpr std::string_view kIdentity = "IDN-SGLT-PRI SDG1062X";

    SdgDialect();
    SdgDialect(const SdgDialect&) = delete;
    SdgDialect& operator=(const SdgDialect&) = delete;

    // The dialect's commands, for the conversations that understand it.
    const ScpiCommandTable& commands() const { return m_commands; }

private:
    void basicWave(ScpiSession& session, const ScpiUnit& unit);
    void output(ScpiSession& session, const ScpiUnit& unit);
    std::string basicWaveAnswer(ScpiSession& session) const;
    std::string outputAnswer() const;

    Wave m_wave;
    ScpiCommandTable m_commands;
};

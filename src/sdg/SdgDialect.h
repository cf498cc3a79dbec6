#pragma once

#include "ScpiCommandTable.h"
#include "ScpiTarget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The dialect of Siglent's SDG generators, as Siglent's oscilloscopes drive
// a generator for a Bode plot: IDN-SGLT-PRI?, and C1:BSWV (the basic wave)
// and C1:OUTP (the output) with their comma-separated pairs. It is a table
// of commands on the SCPI reader: several commands to a message separated
// by ';', a channel going on to the relative headers after it as a path
// does. The synthesizer has one channel and one wave: a sine of the
// frequency set, whose amplitude it does not set: what BSWV and OUTP say
// beside the frequency is kept and told back. A generator on the line
// takes them too, in the order written (the waveform, the amplitude, the
// offset, the output), and what it holds is told back. What the line cannot
// do is refused into the instrument's error queue, as SCPI's refusals are,
// and nothing goes on the line for it.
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
    // A value BSWV keeps beside the frequency, the units it may be written
    // with, and the generator's channel setting it is, if any.
    struct KeptValue
    {
        std::string_view key;
        std::string Wave::*field;
        std::vector<std::string_view> units;
        std::optional<ScpiChannelSetting> channel;
    };
    static const KeptValue* keptValue(std::string_view key);

    // A value of BSWV's for the line: a frequency (micro-hertz), or a
    // channel setting.
    struct LineSet
    {
        std::optional<ScpiChannelSetting> channel;
        std::int64_t value;
    };

    void basicWave(ScpiSession& session, const ScpiUnit& unit);
    // One pair, read into next and sets; false, and the refusal reported,
    // when it is refused.
    bool readPair(ScpiSession& session, const std::string& key, const std::string& value,
                  Wave& next, std::vector<LineSet>& sets) const;
    bool readKeptValue(ScpiSession& session, const KeptValue& kept, const std::string& value,
                       Wave& next, std::vector<LineSet>& sets) const;
    void output(ScpiSession& session, const ScpiUnit& unit);
    std::string basicWaveAnswer(ScpiSession& session) const;
    std::string outputAnswer(ScpiSession& session) const;

    Wave m_wave;
    ScpiCommandTable m_commands;
};

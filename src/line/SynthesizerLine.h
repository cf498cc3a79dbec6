#pragma once

#include "FramePacer.h"
#include "FrequencySweep.h"
#include "LinePort.h"
#include "SetFrequencyAction.h"

#include <memory>
#include <string>

class SerialPort;

// The synthesizer's line for one run of the program, its port configured
// once, here: the port as borrowers see it, the Set action that checks,
// encodes and writes each frame, the pacer every caller's frame goes
// through, and the sweep the window or --sweep runs on it. Each mode makes
// one and closes it at its end; the window, the commands and the servers
// each borrow the parts they use, and are ended before it. Its parts end in
// the reverse of their order here: the sweep before the pacer it feeds, the
// port last.
class SynthesizerLine final
{
public:
    // The port set to the synthesizer's line and left closed, on device ("":
    // port 1's).
    explicit SynthesizerLine(std::unique_ptr<SerialPort> port, const std::string& device = {});
    SynthesizerLine(const SynthesizerLine&) = delete;
    SynthesizerLine& operator=(const SynthesizerLine&) = delete;

    // For whoever shows or chooses the device, or hears the line's events.
    LinePort& port() { return m_linePort; }
    // For whoever checks a dial or changes the synthesizer's setup.
    SetFrequencyAction& action() { return m_action; }
    // For whoever sends a frame.
    FramePacer& pacer() { return m_pacer; }
    // For whoever sets the frequency as on any line.
    FrequencyLine& frequencyLine() { return m_pacer; }
    // For whoever sweeps.
    FrequencySweep& sweep() { return m_sweep; }

    // The run's end: the frame on its way is given its time on the line, or
    // dropped, and an open port closed, which removes its lock and puts the
    // line's settings back.
    void close();

private:
    std::unique_ptr<SerialPort> m_port;
    LinePort m_linePort{*m_port};
    SetFrequencyAction m_action{*m_port};
    FramePacer m_pacer{m_action, FramePacer::synthesizerFrameTime()};
    FrequencySweep m_sweep{m_pacer};
};

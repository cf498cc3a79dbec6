#pragma once

#include "FrequencySweep.h"
#include "GeneratorDriver.h"
#include "GeneratorFrequencyLine.h"
#include "LinePort.h"
#include "SetFrequencyAction.h"

#include <chrono>
#include <memory>
#include <string>

class SerialPort;

// A generator's line for one run of the program, as the synthesizer's line
// is the DDS's: its port configured once, here, the port as borrowers see
// it, and the driver every caller's setting goes through, told of each
// character received so that a reply is taken as it comes, and the sweep on
// it. Its parts end in the reverse of their order here, the port last.
class GeneratorLine final
{
public:
    // The port set to the generators' line and left closed, on device ("":
    // port 1's); the unit behind it is asked for its model as choice says.
    GeneratorLine(std::unique_ptr<SerialPort> port, GeneratorChoice choice,
                  const std::string& device = {},
                  std::chrono::milliseconds replyTimeout = GeneratorPacing::kReplyTimeout);
    GeneratorLine(const GeneratorLine&) = delete;
    GeneratorLine& operator=(const GeneratorLine&) = delete;

    // For whoever shows or chooses the device, or hears the line's events.
    LinePort& port() { return m_linePort; }
    // For whoever sets the generator.
    GeneratorDriver& driver() { return m_driver; }
    // For whoever sets the frequency as on any line.
    FrequencyLine& frequencyLine() { return m_frequencyLine; }
    // For whoever reads a dial from the window's fields: checked at the
    // model's maximum (the widest of the choice's until the unit tells its
    // model), the port opened; its frames are never written here.
    SetFrequencyAction& action() { return m_action; }
    // For whoever sweeps.
    FrequencySweep& sweep() { return m_sweep; }

    // The run's end: an open port closed, which removes its lock and puts
    // the line's settings back.
    void close();

private:
    std::unique_ptr<SerialPort> m_port;
    LinePort m_linePort{*m_port};
    GeneratorDriver m_driver;
    GeneratorFrequencyLine m_frequencyLine;
    SetFrequencyAction m_action{*m_port};
    FrequencySweep m_sweep{m_frequencyLine};
};

#include "SynthesizerLine.h"

#include "SerialPort.h"
#include "SynthesizerLineSettings.h"

SynthesizerLine::SynthesizerLine(std::unique_ptr<SerialPort> port, const std::string& device)
    : m_port(std::move(port))
{
    // Port 1 unless another device is named, an event for every character
    // received and whenever the transmit queue empties.
    m_port->setCommPort(1);
    m_port->setSettings(kSynthesizerLineSettings);
    m_port->setRThreshold(1);
    m_port->setSThreshold(1);
    if (!device.empty()) {
        m_port->setDevice(device);
    }
}

void SynthesizerLine::close()
{
    if (m_port->PortOpen()) {
        m_port->setPortOpen(false);
    }
}

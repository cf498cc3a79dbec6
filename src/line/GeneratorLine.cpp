/*
 * Puts together one generator's port, driver and frequency line, and connects them by signals. The
 * port is set up but not opened here; the driver opens it when a setting or read is first asked
 * for.
 */
#include "GeneratorLine.h"

#include "CommEvents.h"
#include "GeneratorLineSettings.h"
#include "SerialPort.h"

GeneratorLine::GeneratorLine(std::unique_ptr<SerialPort> port, GeneratorChoice choice,
                             const std::string& device, std::chrono::milliseconds replyTimeout)
    : m_port(std::move(port)), m_driver(*m_port, choice, replyTimeout),
      m_frequencyLine(m_driver, m_linePort, choice)
{
    // Port 1 unless another device is named, an event for every character
    // received and whenever the transmit queue empties.
    m_port->setCommPort(1);
    // The settings go in before any command can be sent, since the driver itself never configures
    // the port.
    m_port->setSettings(kGeneratorLineSettings);
    m_port->setRThreshold(1);
    m_port->setSThreshold(1);
    if (!device.empty()) {
        m_port->setDevice(device);
    }
    // The action counts in whole hertz, so the micro-hertz maximum is divided down. This first
    // limit comes from the choice and is replaced once the unit is identified.
    m_action.setHighestWire(m_frequencyLine.frequencyRange().highestMicrohertz /
                            kMicrohertzPerHertz);
    QObject::connect(&m_driver, &GeneratorDriver::identified, &m_driver,
                     [this](const IdentifiedGenerator& unit, const std::string&) {
                         m_action.setHighestWire(unit.maximumMicrohertz / kMicrohertzPerHertz);
                     });
    QObject::connect(&m_linePort, &LinePort::lineEvent, &m_driver, [this](std::int16_t event) {
        if (event == CommEvents::comEvReceive) {
            m_driver.received();
        }
    });
}

void GeneratorLine::close()
{
    if (m_port->PortOpen()) {
        m_port->setPortOpen(false);
    }
}

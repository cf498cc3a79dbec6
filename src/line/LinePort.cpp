/*
 * Turns the serial port's single event callback into a Qt signal that several listeners can
 * connect to.
 */
#include "LinePort.h"

#include "PortSwitch.h"
#include "SerialPort.h"

LinePort::LinePort(SerialPort& port, QObject* parent) : QObject(parent), m_port(port)
{
    m_port.setOnComm([this] { emit lineEvent(m_port.CommEvent()); });
}

LinePort::~LinePort()
{
    // The callback holds this object, and the port outlives it, so it must be removed here.
    m_port.setOnComm({});
}

std::string LinePort::device() const
{
    return m_port.device();
}

bool LinePort::use(const std::string& device)
{
    return switchPort(m_port, device);
}

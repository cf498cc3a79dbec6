/*
 * Keeps a port's settings, received bytes and waiting events, and drives the device through the
 * functions a platform supplies. Opening parses the settings and discards old input; closing
 * drains for a bounded time and remembers what stayed unsent. Both ways of closing, asked for or
 * by loss of the device, hold m_closing meanwhile, so that events and losses met on the way down
 * are ignored.
 */
#include "BufferedSerialPort.h"

#include "CommEvents.h"

#include <algorithm>
#include <cmath>

namespace {

// The communications control's default transmit queue size.
constexpr int kOutBufferSize = 512;
// What draining allows beyond the queued bytes' own time on the line, and at
// the most in all: a line that takes nothing must not hold the program.
constexpr int kDrainMarginMs = 250;
constexpr int kDrainLimitMs = 1000;

} // namespace

BufferedSerialPort::BufferedSerialPort(DeviceOf deviceOf) : m_deviceOf(std::move(deviceOf)) {}

void BufferedSerialPort::setCommPort(std::int16_t portNumber)
{
    m_commPort = portNumber;
}

void BufferedSerialPort::setDevice(std::string device)
{
    m_device = std::move(device);
}

std::string BufferedSerialPort::device() const
{
    // A device set by name takes precedence over the port number.
    return m_device.empty() ? m_deviceOf(m_commPort) : m_device;
}

void BufferedSerialPort::setSettings(std::string_view settings)
{
    // Kept unparsed: a bad text is refused at the next opening, not here.
    m_settings = settings;
}

void BufferedSerialPort::setRThreshold(std::int16_t count)
{
    m_rThreshold = count;
}

void BufferedSerialPort::setSThreshold(std::int16_t count)
{
    m_sThreshold = count;
}

std::optional<PortFailure> BufferedSerialPort::setPortOpen(bool open)
{
    if (open == PortOpen()) {
        return std::nullopt;
    }
    if (open) {
        return this->open();
    }
    close();
    return std::nullopt;
}

std::optional<PortFailure> BufferedSerialPort::open()
{
    const std::string shown = device();
    const std::optional<PortSettings> settings = parsePortSettings(m_settings);
    if (!settings) {
        return PortFailure{PortFailure::Kind::BadSettings, shown, "\"" + m_settings + "\""};
    }
    // On failure the bytes received and the unsent count of the previous opening stay readable.
    if (auto failure = openDevice(shown, *settings)) {
        return failure;
    }
    // Whatever came before is no answer to anything this opening sends.
    dropInput();
    m_received.clear();
    m_unsentAtClose = 0;
    return std::nullopt;
}

void BufferedSerialPort::close()
{
    if (!isDeviceOpen()) {
        return;
    }
    // Set before the drain, because a loss found while waiting would otherwise close the device
    // from within this call.
    m_closing = true;
    // Counted first, as a failed drain empties the queue and would leave 0 to report.
    const int queued = queuedOutput();
    m_unsentAtClose = drainOutput() ? 0 : queued;
    closeDevice();
    // Nothing of this opening is reported after it has ended.
    m_events.clear();
    m_closing = false;
}

int BufferedSerialPort::OutBufferSize() const
{
    return kOutBufferSize;
}

int BufferedSerialPort::OutBufferCount() const
{
    return PortOpen() ? queuedOutput() : m_unsentAtClose;
}

void BufferedSerialPort::setOutput(std::string_view bytes)
{
    if (!PortOpen() || bytes.empty()) {
        return;
    }
    // A text goes whole or not at all: with 500 bytes queued, 12 more fit and 13 raise the event
    // with nothing written.
    if (OutBufferCount() + static_cast<int>(bytes.size()) > OutBufferSize()) {
        raise(CommEvents::comEventTxFull);
        return;
    }
    writeToDevice(bytes);
}

int BufferedSerialPort::drainMilliseconds() const
{
    const std::optional<PortSettings> settings = parsePortSettings(m_settings);
    // At 9600,n,8,1 a character takes ten bits, so 96 queued bytes need 100 ms and get 350;
    // settings that do not parse leave the margin alone.
    const double lineMs = settings ? queuedOutput() * secondsPerCharacter(*settings) * 1000 : 0.0;
    return std::min(kDrainLimitMs, static_cast<int>(std::ceil(lineMs)) + kDrainMarginMs);
}

bool BufferedSerialPort::drainOutput()
{
    if (!PortOpen()) {
        return true;
    }
    if (queuedOutput() > 0) {
        waitForOutput(QDeadlineTimer(drainMilliseconds()));
    }
    if (!PortOpen()) {
        return false; // the device went away meanwhile
    }
    if (queuedOutput() == 0) {
        return true;
    }
    // No part of a frame may go out later, when nobody expects it.
    dropOutput();
    return false;
}

void BufferedSerialPort::discardOutput()
{
    if (PortOpen()) {
        dropOutput();
    }
}

void BufferedSerialPort::setOnComm(std::function<void()> handler)
{
    m_events.setHandler(std::move(handler));
}

std::int16_t BufferedSerialPort::CommEvent() const
{
    return m_events.current();
}

int BufferedSerialPort::InBufferSize() const
{
    return static_cast<int>(ReceiveBuffer::kSize);
}

int BufferedSerialPort::InBufferCount() const
{
    return static_cast<int>(m_received.count());
}

std::string BufferedSerialPort::Input()
{
    return m_received.take();
}

void BufferedSerialPort::discardInput()
{
    // Cleared even when closed, since received bytes outlast the opening; the driver's can be
    // dropped only while it is open.
    m_received.clear();
    if (PortOpen()) {
        dropInput();
    }
}

bool BufferedSerialPort::keepReceived(std::string_view bytes)
{
    const ReceiveBuffer::Kept kept = m_received.keep(bytes);
    // An overflow does not mean that nothing was kept: the event and a true result can come from
    // the same bytes.
    if (kept.overflowed) {
        raise(CommEvents::comEventRxOver);
    }
    return kept.any;
}

bool BufferedSerialPort::receiveEventDue(bool kept) const
{
    return kept && m_received.reaches(m_rThreshold);
}

void BufferedSerialPort::loseDeviceAfter(const Reading& reading)
{
    // Raised before the loss, so that the handler hears of the data first.
    if (receiveEventDue(reading.kept)) {
        raise(CommEvents::comEvReceive);
    }
    loseDevice();
}

void BufferedSerialPort::loseDevice()
{
    // A second report finds the device closed and ends here, so one opening raises deviceLost at
    // most once.
    if (!isDeviceOpen() || m_closing) {
        return;
    }
    // Nothing can be handed to a device that is gone.
    m_closing = true;
    // Read before closeDevice(), which drops the queue.
    m_unsentAtClose = queuedOutput();
    closeDevice();
    // Cleared before the event is raised, or raise() would discard it.
    m_closing = false;
    raise(CommEvents::deviceLost);
}

void BufferedSerialPort::raise(std::int16_t event)
{
    if (m_closing) {
        return;
    }
    m_events.raise(event);
}

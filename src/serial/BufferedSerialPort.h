#pragma once

#include "CommEventQueue.h"
#include "PortSettings.h"
#include "ReceiveBuffer.h"
#include "SerialPort.h"

#include <QDeadlineTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the machine's port is on every platform: the properties, the bounded
// receive buffer and when it is told of, the check that a text fits the
// transmit queue whole, the bounded drain and the delivery of line events. A
// platform supplies only the device itself: opening, closing, writing, how
// much of what was written has not yet left, and reading what arrives.
class BufferedSerialPort : public SerialPort
{
public:
    using DeviceOf = std::function<std::string(std::int16_t)>;

    void setCommPort(std::int16_t portNumber) final;
    void setDevice(std::string device) final;
    std::string device() const final;
    void setSettings(std::string_view settings) final;
    void setRThreshold(std::int16_t count) final;
    void setSThreshold(std::int16_t count) final;

    bool PortOpen() const final { return isDeviceOpen(); }
    std::optional<PortFailure> setPortOpen(bool open) final;

    int OutBufferSize() const final;
    int OutBufferCount() const final;
    void setOutput(std::string_view bytes) final;
    bool drainOutput() final;
    void discardOutput() final;

    int InBufferSize() const final;
    int InBufferCount() const final;
    std::string Input() final;
    void discardInput() final;

    void setOnComm(std::function<void()> handler) final;
    std::int16_t CommEvent() const final;

protected:
    explicit BufferedSerialPort(DeviceOf deviceOf);

    // The device, opened with these line settings; shownDevice is the name
    // the user gave.
    virtual std::optional<PortFailure> openDevice(const std::string& shownDevice,
                                                  const PortSettings& settings) = 0;
    virtual bool isDeviceOpen() const = 0;
    // Closes at once: whatever is still queued is dropped.
    virtual void closeDevice() = 0;
    virtual void writeToDevice(std::string_view bytes) = 0;
    // Bytes written that have not left yet: the program's queue and the
    // driver's.
    virtual int queuedOutput() const = 0;
    // Lets the queue move on, blocking until it is empty or the deadline.
    virtual void waitForOutput(QDeadlineTimer deadline) = 0;
    // Drops what is queued, in the program and the driver.
    virtual void dropOutput() = 0;
    // Drops what the driver has received and the program not yet read.
    virtual void dropInput() = 0;

    // What one turn of the platform's reading came to.
    struct Reading
    {
        bool kept = false;   // bytes were kept in the receive buffer
        bool failed = false; // the device failed or hung up meanwhile
    };
    // For the platform's reading: keeps what fits in the receive buffer and
    // tells its overflow. Returns whether any was kept.
    bool keepReceived(std::string_view bytes);
    // Whether a reading that kept bytes calls for the receive event.
    bool receiveEventDue(bool kept) const;
    // The device failed while reading: what was kept before is told first,
    // and stays to be taken.
    void loseDeviceAfter(const Reading& reading);
    // The device went away: closed without draining, reported once.
    void loseDevice();
    void raise(std::int16_t event);
    bool closing() const { return m_closing; }
    std::int16_t sThreshold() const { return m_sThreshold; }
    // Closes with the drain; for the platform's destructor, while its
    // device functions still exist.
    void close();

private:
    std::optional<PortFailure> open();
    int drainMilliseconds() const;

    DeviceOf m_deviceOf;
    std::int16_t m_commPort = 1;
    std::string m_device;
    std::string m_settings = "9600,n,8,1";
    std::int16_t m_rThreshold = 0;
    std::int16_t m_sThreshold = 0;

    bool m_closing = false;
    // What of the last opening had not left when it ended.
    int m_unsentAtClose = 0;
    ReceiveBuffer m_received;
    CommEventQueue m_events;
};

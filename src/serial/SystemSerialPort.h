#pragma once

#include "CommEventQueue.h"
#include "LineCounters.h"
#include "PortDevice.h"
#include "SerialPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSerialPort;

// The machine's serial port. Non-blocking on the window's thread: writes are
// queued and leave from the event loop; line events are delivered from the
// event loop too, never from inside a call to this object.
class SystemSerialPort final : public SerialPort
{
public:
    using DeviceOf = std::function<std::string(std::int16_t)>;
    // The driver's line counters of an open device; nothing where the driver
    // keeps none.
    using LineCounterReader = std::function<std::optional<LineCounters>(std::intptr_t handle)>;

    // deviceOf maps a port number to the device to open; tests point it at a
    // pseudo-terminal, and give their own counters where a pty has none.
    explicit SystemSerialPort(DeviceOf deviceOf = portDevice,
                              LineCounterReader readLineCounters = readDriverLineCounters);
    ~SystemSerialPort() override;

    static std::optional<LineCounters> readDriverLineCounters(std::intptr_t handle);

    void setCommPort(std::int16_t portNumber) override;
    void setDevice(std::string device) override;
    std::string device() const override;
    void setSettings(std::string_view settings) override;
    void setRThreshold(std::int16_t count) override;
    void setSThreshold(std::int16_t count) override;

    bool PortOpen() const override;
    std::optional<PortFailure> setPortOpen(bool open) override;

    int OutBufferSize() const override;
    int OutBufferCount() const override;
    void setOutput(std::string_view bytes) override;

    void setOnComm(std::function<void()> handler) override;
    std::int16_t CommEvent() const override;

    // Received bytes are kept here, up to InBufferSize(), and never read.
    int InBufferSize() const;
    int InBufferCount() const;

private:
    std::optional<PortFailure> open();
    void close();
    void drainForAtMost(int milliseconds);
    int drainMilliseconds() const;
    void connectSignals();
    void onReadyRead();
    void onBytesWritten();
    void onDeviceLost();
    void checkLineCounters();
    void raise(std::int16_t event);

    DeviceOf m_deviceOf;
    LineCounterReader m_readLineCounters;
    std::int16_t m_commPort = 1;
    std::string m_device;
    std::string m_settings = "9600,n,8,1";
    std::int16_t m_rThreshold = 0;
    std::int16_t m_sThreshold = 0;

    std::unique_ptr<QSerialPort> m_serial;
    bool m_closing = false;
    std::string m_inBuffer;
    bool m_inBufferOverflowed = false;
    // Nothing when the driver keeps no counters (pseudo-terminals, some USB
    // adapters).
    std::optional<LineCounters> m_lineCounters;

    CommEventQueue m_events;
};

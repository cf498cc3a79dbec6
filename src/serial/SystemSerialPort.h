#pragma once

#include "BufferedSerialPort.h"
#include "LineCounters.h"
#include "PortDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSerialPort;

// The machine's serial port on Unix, over Qt SerialPort with the Unix
// locking conventions. Non-blocking on the window's thread: writes are
// queued and leave from the event loop; line events are delivered from the
// event loop too, never from inside a call to this object.
class SystemSerialPort final : public BufferedSerialPort
{
public:
    // The driver's line counters of an open device; nothing where the driver
    // keeps none.
    using LineCounterReader = std::function<std::optional<LineCounters>(std::intptr_t handle)>;

    // deviceOf maps a port number to the device to open; tests point it at a
    // pseudo-terminal, and give their own counters where a pty has none.
    explicit SystemSerialPort(DeviceOf deviceOf = portDevice,
                              LineCounterReader readLineCounters = readDriverLineCounters);
    ~SystemSerialPort() override;

    static std::optional<LineCounters> readDriverLineCounters(std::intptr_t handle);

private:
    std::optional<PortFailure> openDevice(const std::string& shownDevice,
                                          const PortSettings& settings) override;
    bool isDeviceOpen() const override;
    void closeDevice() override;
    void writeToDevice(std::string_view bytes) override;
    int queuedOutput() const override;
    void waitForOutput(QDeadlineTimer deadline) override;
    void dropOutput() override;

    void connectSignals();
    void onReadyRead();
    void onBytesWritten();
    void checkLineCounters();

    LineCounterReader m_readLineCounters;
    std::unique_ptr<QSerialPort> m_serial;
    // Nothing when the driver keeps no counters (pseudo-terminals, some USB
    // adapters).
    std::optional<LineCounters> m_lineCounters;
};

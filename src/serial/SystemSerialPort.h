#pragma once

#include "BufferedSerialPort.h"
#include "LineCounters.h"
#include "PortDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
struct termios;

// The machine's serial port on Unix: a terminal device in raw mode over
// termios, with the Unix locking conventions. Non-blocking on the window's
// thread: writes are queued and leave from the event loop, as the driver
// takes them; what arrives is read from the event loop as it comes; line
// events are delivered from the event loop too, never from inside a call to
// this object.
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
    void dropInput() override;

    void onReadable();
    Reading readWhatArrived();
    void onWritable();
    // Hands the driver what it takes of the queue now; false when the
    // device failed.
    bool writeQueued();
    // Closes the device, if open, and removes our lock file on it, if any.
    void releaseDevice();
    void checkLineCounters();

    LineCounterReader m_readLineCounters;
    int m_fd = -1;
    // The line's settings before we opened it, put back at closing.
    std::unique_ptr<termios> m_settingsBefore;
    // Our lock file, removed at closing; empty when the lock directory was
    // not ours to write.
    std::string m_lockFile;
    // Written by the program and not yet taken by the driver.
    std::string m_unwritten;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    // Nothing when the driver keeps no counters (pseudo-terminals, some USB
    // adapters).
    std::optional<LineCounters> m_lineCounters;
};

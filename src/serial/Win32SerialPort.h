#pragma once

#include "BufferedSerialPort.h"
#include "PortDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;
class QTimer;
class QWinEventNotifier;

// The machine's serial port on Windows, over the Win32 communications API:
// overlapped I/O whose completions reach the window's thread through Qt's
// event loop (QWinEventNotifier), so nothing here blocks and no thread
// touches the window. Writes put a whole text on the line or none of it;
// what arrives is read as EV_RXCHAR tells of it; line events come from
// WaitCommEvent and ClearCommError, or from ClearCommError on a timer where
// the driver cannot wait for events.
class Win32SerialPort final : public BufferedSerialPort
{
public:
    explicit Win32SerialPort(DeviceOf deviceOf = portDevice);
    ~Win32SerialPort() override;

private:
    struct Io;

    std::optional<PortFailure> openDevice(const std::string& shownDevice,
                                          const PortSettings& settings) override;
    bool isDeviceOpen() const override;
    void closeDevice() override;
    void writeToDevice(std::string_view bytes) override;
    int queuedOutput() const override;
    void waitForOutput(QDeadlineTimer deadline) override;
    void dropOutput() override;
    void dropInput() override;

    bool startWaitingForEvents();
    void onCommEvent();
    void pollLine();
    void startWriting();
    void onWritten();
    Reading readWhatArrived();

    std::unique_ptr<Io> m_io;
    std::unique_ptr<QWinEventNotifier> m_eventNotifier;
    std::unique_ptr<QWinEventNotifier> m_writeNotifier;
    // For drivers that cannot wait for line events (WaitCommEvent fails, as
    // on wine's pseudo-terminals): the line is looked at on a timer instead.
    std::unique_ptr<QTimer> m_poll;
    std::string m_queued;  // waiting for the write in flight to finish
    std::string m_writing; // the write in flight
};

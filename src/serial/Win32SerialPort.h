#pragma once

#include "CommEventQueue.h"
#include "PortDevice.h"
#include "SerialPort.h"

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
// line events come from WaitCommEvent and ClearCommError, or from
// ClearCommError on a timer where the driver cannot wait for events.
class Win32SerialPort final : public SerialPort
{
public:
    using DeviceOf = std::function<std::string(std::int16_t)>;

    explicit Win32SerialPort(DeviceOf deviceOf = portDevice);
    ~Win32SerialPort() override;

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

private:
    struct Io;

    std::optional<PortFailure> open();
    void close();
    void startWaitingForEvents();
    void onCommEvent();
    void pollLine();
    void reportLine(std::uint32_t eventMask);
    void startWriting();
    void onWritten();
    bool readWhatArrived();
    void onDeviceLost();
    void raise(std::int16_t event);

    DeviceOf m_deviceOf;
    std::int16_t m_commPort = 1;
    std::string m_device;
    std::string m_settings = "9600,n,8,1";
    std::int16_t m_rThreshold = 0;
    std::int16_t m_sThreshold = 0;

    std::unique_ptr<Io> m_io;
    std::unique_ptr<QWinEventNotifier> m_eventNotifier;
    std::unique_ptr<QWinEventNotifier> m_writeNotifier;
    // For drivers that cannot wait for line events (WaitCommEvent fails, as
    // on wine's pseudo-terminals): the line is looked at on a timer instead.
    std::unique_ptr<QTimer> m_poll;
    std::string m_queued;  // waiting for the write in flight to finish
    std::string m_writing; // the write in flight
    std::string m_inBuffer;
    bool m_inBufferOverflowed = false;

    CommEventQueue m_events;
    bool m_closing = false;
};

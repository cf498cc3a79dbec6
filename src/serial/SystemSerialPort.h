#pragma once

#include "LineCounters.h"
#include "PortDevice.h"
#include "SerialPort.h"

#include <deque>
#include <memory>
#include <string>

class QSerialPort;

// The machine's serial port. Non-blocking on the window's thread: writes are
// queued and leave from the event loop; line events are delivered from the
// event loop too, never from inside a call to this object.
class SystemSerialPort final : public SerialPort
{
public:
    // deviceOf maps a port number to the device to open; tests point it at a
    // pseudo-terminal.
    explicit SystemSerialPort(std::function<std::string(std::int16_t)> deviceOf = portDevice);
    ~SystemSerialPort() override;

    void setCommPort(std::int16_t portNumber) override;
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
    void connectSignals();
    void onReadyRead();
    void onBytesWritten();
    void onDeviceLost();
    void checkLineCounters();
    void raise(std::int16_t event);
    void deliverEvents();

    std::function<std::string(std::int16_t)> m_deviceOf;
    std::int16_t m_commPort = 1;
    std::string m_settings = "9600,n,8,1";
    std::int16_t m_rThreshold = 0;
    std::int16_t m_sThreshold = 0;

    std::unique_ptr<QSerialPort> m_serial;
    std::string m_inBuffer;
    bool m_inBufferOverflowed = false;
    // Nothing when the driver keeps no counters (pseudo-terminals, some USB
    // adapters).
    std::optional<LineCounters> m_lineCounters;

    std::function<void()> m_onComm;
    std::int16_t m_commEvent = 0;
    std::deque<std::int16_t> m_pendingEvents;
    bool m_deliveryPosted = false;
};

#pragma once

#include "ReceiveBuffer.h"
#include "SerialPort.h"

#include <QObject>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Records what the logic asks of the port, in order, as readable lines:
// "CommPort=1", "PortOpen=true", "Output 07", "DiscardInput", ... What a test
// makes arrive is kept as the machine's port keeps it.
class FakeSerialPort final : public SerialPort
{
public:
    // Shared, so that a test can read it after the port's owner is gone.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    bool open = false;
    // The failure of the next opening, if any (used once).
    std::optional<PortFailure> nextOpenFailure;
    int outBufferCount = 0;
    // Output stays queued (counted in outBufferCount) until drained or
    // discarded, as on a line that takes nothing.
    bool holdsOutput = false;
    // Whether what is queued leaves when drained.
    bool lineTakesData = true;
    std::int16_t commEvent = 0;
    std::function<void()> onComm;
    std::int16_t rThreshold = 0;

    // The device's answers, in order: each Output is answered by the next,
    // which arrives from the event loop afterMs later, as a device's would.
    // An Output with none left is answered by nothing.
    struct Reply
    {
        std::string bytes;
        int afterMs = 0;
    };
    std::deque<Reply> replies;

    void setCommPort(std::int16_t portNumber) override;
    void setDevice(std::string device) override;
    std::string device() const override { return m_device.empty() ? "/dev/ttyS0" : m_device; }
    void setSettings(std::string_view settings) override;
    void setRThreshold(std::int16_t count) override;
    void setSThreshold(std::int16_t count) override;
    bool PortOpen() const override { return open; }
    std::optional<PortFailure> setPortOpen(bool open) override;
    int OutBufferSize() const override { return 512; }
    int OutBufferCount() const override { return outBufferCount; }
    void setOutput(std::string_view bytes) override;
    bool drainOutput() override;
    void discardOutput() override;
    int InBufferSize() const override { return static_cast<int>(ReceiveBuffer::kSize); }
    int InBufferCount() const override { return static_cast<int>(m_received.count()); }
    std::string Input() override { return m_received.take(); }
    void discardInput() override;
    void setOnComm(std::function<void()> handler) override { onComm = std::move(handler); }
    std::int16_t CommEvent() const override { return commEvent; }

    const std::vector<std::string>& calls() const { return *log; }
    // The bytes of every Output so far, in order.
    std::string output() const;
    std::vector<std::string> outputCalls() const;
    int openings() const;

    void raiseEvent(std::int16_t event);
    // Bytes arrive from the device now, told as the machine's port tells
    // them; a closed port receives nothing.
    void receive(std::string_view bytes);

private:
    std::string m_output;
    std::string m_device;
    ReceiveBuffer m_received;
    // Where scripted replies wait: they go with the port.
    QObject m_context;
};

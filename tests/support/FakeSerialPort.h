#pragma once

#include "SerialPort.h"

#include <memory>
#include <string>
#include <vector>

// Records what the logic asks of the port, in order, as readable lines:
// "CommPort=1", "PortOpen=true", "Output 07", ...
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
    void setOnComm(std::function<void()> handler) override { onComm = std::move(handler); }
    std::int16_t CommEvent() const override { return commEvent; }

    const std::vector<std::string>& calls() const { return *log; }
    // The bytes of every Output so far, in order.
    std::string output() const;
    std::vector<std::string> outputCalls() const;
    int openings() const;

    void raiseEvent(std::int16_t event);

private:
    std::string m_output;
    std::string m_device;
};

#pragma once

// What the fuzz targets of the protocols share: the check that aborts with
// what was violated, and a port that keeps what reaches it.

#include "FrequencyFrame.h"
#include "SerialPort.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void check(bool condition, const char* what)
{
    if (!condition) {
        // On standard error, unbuffered: abort() flushes nothing.
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// An always-open port that keeps what is written.
class CapturingPort final : public SerialPort
{
public:
    std::string written;

    void setCommPort(std::int16_t) override {}
    void setDevice(std::string) override {}
    std::string device() const override { return "fuzz"; }
    void setSettings(std::string_view) override {}
    void setRThreshold(std::int16_t) override {}
    void setSThreshold(std::int16_t) override {}
    bool PortOpen() const override { return true; }
    std::optional<PortFailure> setPortOpen(bool) override { return std::nullopt; }
    int OutBufferSize() const override { return 512; }
    int OutBufferCount() const override { return 0; }
    void setOutput(std::string_view bytes) override { written += bytes; }
    bool drainOutput() override { return true; }
    void discardOutput() override {}
    int InBufferSize() const override { return 1024; }
    int InBufferCount() const override { return 0; }
    std::string Input() override { return {}; }
    void discardInput() override {}
    void setOnComm(std::function<void()>) override {}
    std::int16_t CommEvent() const override { return 0; }

    // What was written since before: whole frames, the last of them
    // exactly lastHertz's, which is in the synthesizer's range.
    void checkFramesSince(std::size_t before, std::int64_t lastHertz) const
    {
        const std::size_t sent = written.size() - before;
        check(sent % 8 == 0, "frames are whole");
        if (sent == 0) {
            return;
        }
        check(lastHertz >= 0 && lastHertz <= kHighestFrequencyHz, "a frame only when in range");
        const FrequencyFrame expected = encodeFrame(static_cast<std::int32_t>(lastHertz))->frame;
        check(written.compare(written.size() - 8, 8,
                              std::string(expected.begin(), expected.end())) == 0,
              "the frame is the frequency asked for");
    }
};

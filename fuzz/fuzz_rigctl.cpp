// Whatever a remote-control client sends, line by line, through the protocol
// to the road that writes frames.
//
// Checked: every line that holds a command is answered, and a blank line (NULs
// are blanks) or a comment is not; a frame is written only for a set whose value rounds
// into 0 … 16,777,215 Hz, and then it is exactly that frequency's frame.
#include "FrequencyCommand.h"
#include "RigctlSession.h"
#include "RigctlTarget.h"
#include "SerialPort.h"
#include "SetFrequencyAction.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        __builtin_printf("violated: %s\n", what);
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
    void setOnComm(std::function<void()>) override {}
    std::int16_t CommEvent() const override { return 0; }
};

class DirectTarget final : public RigctlTarget
{
public:
    explicit DirectTarget(SetFrequencyAction& action) : m_action(action) {}
    // The value of the last set that wrote a frame.
    std::int64_t lastRequest = 0;

    void setFrequency(std::int64_t hertz, SetAnswer answer) override
    {
        const auto dial = m_action.settableDial(hertz);
        const bool sent =
            std::holds_alternative<std::int32_t>(dial) && !m_action.openPort() &&
            std::holds_alternative<FrameSent>(m_action.send(std::get<std::int32_t>(dial)));
        if (sent) {
            lastRequest = hertz;
        }
        answer(sent ? RigError::kOk : RigError::kInvalidArgument);
    }
    std::int64_t frequency() const override { return m_action.lastSent().value_or(0); }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override { return {0, 16777215}; }
    RigMode mode() const override { return m_mode; }
    void setMode(const RigMode& mode) override { m_mode = mode; }

private:
    SetFrequencyAction& m_action;
    RigMode m_mode;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CapturingPort port;
    SetFrequencyAction action(port);
    DirectTarget target(action);
    RigctlSession session(target);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

        const std::size_t before = port.written.size();
        const RigctlSession::Output output = session.feed(std::string(line) + "\n");
        // A NUL is a blank, as in rigctld's reading.
        const std::size_t start = line.find_first_not_of(std::string_view(" \t\r\0", 4));
        const bool holdsCommand = start != std::string_view::npos && line[start] != '#';
        check(holdsCommand || line.size() > RigctlSession::kLongestLine || output.replies.empty(),
              "a blank line or a comment is not answered");
        check(!holdsCommand || !output.replies.empty(), "a line with a command is answered");
        check(output.replies.empty() || output.replies.back() == '\n', "a reply ends its line");
        const std::size_t sent = port.written.size() - before;
        check(sent % 8 == 0, "frames are whole");
        if (sent > 0) {
            // The last set of the line wrote the last frame.
            const std::int64_t hertz = target.lastRequest;
            check(hertz >= 0 && hertz <= kHighestFrequencyHz, "a frame only when in range");
            const CommandFrame expected = encodeCommand(static_cast<std::int32_t>(hertz))->frame;
            check(port.written.compare(port.written.size() - 8, 8,
                                       std::string(expected.begin(), expected.end())) == 0,
                  "the frame is the frequency asked for");
        }
        if (output.close) {
            break;
        }
    }
    return 0;
}

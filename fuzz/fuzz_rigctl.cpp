// Whatever a remote-control client sends, text line by text line, through the
// protocol to the line's pacer, which writes frames.
//
// Checked: every line that holds a command is answered, and a blank line (NULs
// are blanks) or a comment is not; a frame is written only for a set whose value rounds
// into 0 … 16,777,215 Hz, and then it is exactly that frequency's frame.
#include "FrequencyFrame.h"
#include "FuzzSupport.h"
#include "RigctlSession.h"
#include "RigctlTarget.h"
#include "SetFrequencyAction.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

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
        check(holdsCommand || line.size() > RigctlSession::kLongestTextLine ||
                  output.replies.empty(),
              "a blank line or a comment is not answered");
        check(!holdsCommand || !output.replies.empty(), "a line with a command is answered");
        check(output.replies.empty() || output.replies.back() == '\n', "a reply ends its line");
        // The last set of the line wrote the last frame.
        port.checkFramesSince(before, target.lastRequest);
        if (output.close) {
            break;
        }
    }
    return 0;
}

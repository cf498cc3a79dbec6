// Whatever a lab client sends, message by message, through SCPI and the SDG
// dialect to the line's pacer, which writes frames.
//
// Checked: a message without a query is never answered, and one with
// queries gets at most one line, with no more answers than it has queries
// (a '?' inside block data counted too, since it is no query, the bound
// stays true);
// a frame is written only for a frequency in 0 … 16,777,215 Hz, and then it
// is exactly that frequency's frame; the error queue stays bounded.
#include "FrequencyFrame.h"
#include "FuzzSupport.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "SdgDialect.h"
#include "SetFrequencyAction.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The answers of a reply line: the ';' outside quoted strings separate them.
long answersIn(const std::string& line)
{
    long answers = 1;
    bool quoted = false;
    for (const char c : line) {
        quoted = c == '"' ? !quoted : quoted;
        answers += !quoted && c == ';' ? 1 : 0;
    }
    return answers;
}

// Frames written at once; a sweep runs until it is stopped.
class DirectTarget final : public ScpiTarget
{
public:
    explicit DirectTarget(SetFrequencyAction& action) : m_action(action) {}
    // The value of the last set that wrote a frame.
    std::int64_t lastRequest = 0;

    void setFrequency(std::int64_t hertz, Done done) override
    {
        check(hertz >= 0 && hertz <= kHighestFrequencyHz, "only a frequency in range is set");
        const auto dial = m_action.settableDial(hertz);
        const bool sent =
            std::holds_alternative<std::int32_t>(dial) && !m_action.openPort() &&
            std::holds_alternative<FrameSent>(m_action.send(std::get<std::int32_t>(dial)));
        if (sent) {
            lastRequest = hertz;
            done(ScpiReachedLine{});
        } else {
            done(ScpiNotSettable{});
        }
    }
    std::int64_t frequency() const override { return m_action.lastSent().value_or(0); }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override
    {
        return {0, kHighestFrequencyHz};
    }
    void startSweep(const SweepSettings& settings, Done done) override
    {
        check(settings.startHz >= 0 && settings.startHz <= kHighestFrequencyHz &&
                  settings.stopHz >= 0 && settings.stopHz <= kHighestFrequencyHz &&
                  settings.stepHz >= 1,
              "a sweep only within the range");
        m_sweepDone = std::move(done);
    }
    void stopSweep() override { std::exchange(m_sweepDone, {})(ScpiReachedLine{}); }
    bool sweeping() const override { return static_cast<bool>(m_sweepDone); }

private:
    SetFrequencyAction& m_action;
    Done m_sweepDone;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CapturingPort port;
    SetFrequencyAction action(port);
    DirectTarget target(action);
    ScpiInstrument instrument(target, "orlend,fuzz,0,0");
    const SdgDialect sdg;
    const ScpiCommandTable* const dialects[] = {&ScpiSession::instrumentCommands(),
                                                &sdg.commands()};
    ScpiSession session(instrument, dialects);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        // Messages as IEEE 488.2 ends them: a newline inside block data is
        // the block's.
        const std::size_t end = scpiMessageEnd(rest);
        const std::string_view message = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

        const std::size_t before = port.written.size();
        std::string replies = session.feed(std::string(message) + "\n");
        // A sweep ends once the message can go no further; what waited for
        // it goes on (and may start the next).
        while (target.sweeping()) {
            target.stopSweep();
            replies += session.feed("");
        }
        check(session.wantsInput(), "nothing waits once every frame and sweep is done");
        const auto queries = std::count(message.begin(), message.end(), '?');
        if (queries == 0 || message.size() > ScpiSession::kLongestMessage) {
            check(replies.empty(), "a message without a query is not answered");
        }
        if (!replies.empty()) {
            check(replies.find('\n') == replies.size() - 1, "one line per message");
            check(answersIn(replies) <= queries, "no more answers than queries");
        }
        check(instrument.status().errorCount() <= ScpiStatus::kQueueLength,
              "the error queue is bounded");
        // The last set of the message wrote the last frame.
        port.checkFramesSince(before, target.lastRequest);
    }
    return 0;
}

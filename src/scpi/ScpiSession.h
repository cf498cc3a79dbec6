#pragma once

#include "ScpiInstrument.h"
#include "ScpiMessage.h"
#include "ScpiPattern.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One client's conversation with the instrument in SCPI: bytes in, replies
// out. A message is a
// line; its units run in order, and the answers of its queries go out
// together on one line, joined by ';' (a message without a query gets no
// line at all). Errors never answer: they go to the queue SYSTem:ERRor?
// reads. Frequencies go to the line at once; *OPC? and *WAI hold the rest
// of the conversation until every frame and sweep before them has reached
// the line or failed to (every client's: they share one instrument); *OPC?
// then answers 1, or 0 when one of this client's own frames or sweeps since
// it last asked failed (the instrument's error queue says why). Another
// client's failure is that client's to hear.
class ScpiSession
{
public:
    // A longer message is refused (-363) and dropped.
    static constexpr std::size_t kLongestMessage = 4096;

    // answerReady: what waited has come after feed() returned; feed() again
    // (with nothing new) to collect it.
    explicit ScpiSession(ScpiInstrument& instrument, std::function<void()> answerReady = {});
    ~ScpiSession();
    ScpiSession(const ScpiSession&) = delete;
    ScpiSession& operator=(const ScpiSession&) = delete;

    // The bytes as they arrive, split anywhere; the replies ready so far.
    std::string feed(std::string_view bytes);
    // Whether more of the client's bytes are worth feeding now: not while
    // *OPC? or *WAI waits.
    bool wantsInput() const { return !m_waiting; }

private:
    struct Command
    {
        const char* pattern; // SCPI's notation
        bool query;
        void (ScpiSession::*run)(const ScpiUnit&);
    };
    // The instrument's commands, one row each (ScpiCommands.cpp).
    static const std::vector<std::pair<ScpiPattern, Command>>& commands();

    void process();
    // Whether the unit could run (it may wait for the line instead).
    bool execute(const ScpiUnitReading& reading);
    // Whether the header is one of the instrument's but for a numeric
    // suffix it lacks.
    bool suffixOutOfRange(const ScpiUnit& unit);
    const Command* find(const ScpiUnit& unit);
    void endMessage();

    // For the commands.
    void answer(std::string text) { m_answers.push_back(std::move(text)); }
    void report(const ScpiError& error) { m_instrument.status().report(error); }
    // *OPC? and *WAI: holds the conversation until nothing is pending.
    void waitUntilIdle();
    bool parameterCount(const ScpiUnit& unit, std::size_t least, std::size_t most);
    void setFrequency(std::int64_t hertz);
    void startSweep(int repeat);

    // The commands.
    void identify(const ScpiUnit&);
    void reset(const ScpiUnit&);
    void clearStatus(const ScpiUnit&);
    void setEventEnable(const ScpiUnit&);
    void eventEnable(const ScpiUnit&);
    void eventStatus(const ScpiUnit&);
    void operationComplete(const ScpiUnit&);
    void operationCompleteQuery(const ScpiUnit&);
    void setServiceEnable(const ScpiUnit&);
    void serviceEnable(const ScpiUnit&);
    void statusByte(const ScpiUnit&);
    void selfTest(const ScpiUnit&);
    void waitToContinue(const ScpiUnit&);
    void frequencyCommand(const ScpiUnit&);
    void frequencyQuery(const ScpiUnit&);
    void stepCommand(const ScpiUnit&);
    void stepQuery(const ScpiUnit&);
    void startCommand(const ScpiUnit&);
    void startQuery(const ScpiUnit&);
    void stopCommand(const ScpiUnit&);
    void stopQuery(const ScpiUnit&);
    void modeCommand(const ScpiUnit&);
    void modeQuery(const ScpiUnit&);
    void sweepStepCommand(const ScpiUnit&);
    void sweepStepQuery(const ScpiUnit&);
    void pointsCommand(const ScpiUnit&);
    void pointsQuery(const ScpiUnit&);
    void dwellCommand(const ScpiUnit&);
    void dwellQuery(const ScpiUnit&);
    void initiate(const ScpiUnit&);
    void continuousCommand(const ScpiUnit&);
    void continuousQuery(const ScpiUnit&);
    void abort(const ScpiUnit&);
    void outputCommand(const ScpiUnit&);
    void outputQuery(const ScpiUnit&);
    void nextError(const ScpiUnit&);
    void errorCount(const ScpiUnit&);
    void version(const ScpiUnit&);

    // A frequency parameter with its keywords: MINimum, MAXimum, DEFault
    // (the value given), UP and DOWN (from the value given, when allowed).
    std::optional<std::int64_t> frequencyParameter(const std::string& text, std::int64_t defaultHz,
                                                   std::optional<std::int64_t> upDownFrom);
    bool inRange(std::int64_t hertz);
    // A frequency setting of one parameter with its keywords: a dial in the
    // setup's range, or a step from 1 Hz to the range's width.
    enum class HertzKind
    {
        Dial,
        Step,
    };
    void setHertz(const ScpiUnit& unit, std::int64_t defaultHz, HertzKind kind,
                  std::int64_t& setting);
    void answerHertz(const ScpiUnit& unit, std::int64_t hertz);
    bool setMask(const ScpiUnit& unit, std::uint8_t& mask);

    ScpiInstrument& m_instrument;
    ScpiTarget& m_target;
    std::function<void()> m_answerReady;
    std::string m_input;
    bool m_discarding = false; // inside an overlong message
    // The message being run, how far, and its answers so far.
    std::vector<ScpiUnitReading> m_units;
    std::size_t m_next = 0;
    std::vector<std::string> m_answers;
    // The header path that relative headers continue.
    std::vector<std::string> m_path;
    std::string m_replies;
    bool m_waiting = false; // *OPC? or *WAI holds the conversation
    // This client's operations that failed to reach the line, and how many
    // of them its last *OPC? had seen.
    std::shared_ptr<std::uint64_t> m_failures = std::make_shared<std::uint64_t>(0);
    std::uint64_t m_failuresSeen = 0;
    bool m_processing = false;
    // The instrument's call once idle is dropped when the session is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

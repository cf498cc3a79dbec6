#pragma once

#include "ScpiInstrument.h"
#include "ScpiMessage.h"
#include "ScpiParameter.h"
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
    // The same, the replies added to the caller's (whose room a server
    // keeps from one pass to the next).
    void feed(std::string_view bytes, std::string& replies);
    // Whether more of the client's bytes are worth feeding now: not while
    // *OPC? or *WAI waits.
    bool wantsInput() const { return !m_waiting; }

private:
    struct Command
    {
        bool query;
        std::function<void(ScpiSession&, const ScpiUnit&)> run;
    };
    // The instrument's commands, one row each (ScpiCommands.cpp).
    static const std::vector<std::pair<ScpiPattern, Command>>& commands();

    // A setting of one number, in both forms: "<header> <n>|MIN|MAX|DEF"
    // and "<header>? [MIN|MAX|DEF]".
    struct Limits
    {
        std::int64_t lowest;
        std::int64_t highest;
        std::int64_t byDefault; // what *RST gives it
    };
    struct Setting
    {
        const char* pattern;
        ScpiQuantity quantity;
        Limits (*limits)(ScpiSession&);
        std::int64_t (*value)(ScpiSession&);
        void (*change)(ScpiSession&, std::int64_t);
        bool stepsUpAndDown = false; // UP and DOWN move it by FREQuency:STEP
    };
    static const std::vector<Setting>& settings();
    void changeSetting(const Setting& setting, const ScpiUnit& unit);
    void querySetting(const Setting& setting, const ScpiUnit& unit);
    std::optional<std::int64_t> settingParameter(const Setting& setting, const std::string& text);

    void process();
    // Whether the unit could run (it may wait for the line instead).
    bool execute(const ScpiUnitReading& reading);
    // Whether the header is one of the instrument's but for a numeric
    // suffix it lacks.
    bool suffixOutOfRange(const ScpiUnit& unit) const;
    // The command a header names, if any, and the path the next relative
    // header of the message goes on from.
    struct Found
    {
        const Command* command;
        std::vector<std::string> path;
    };
    Found find(const ScpiUnit& unit) const;
    void endMessage();

    // For the commands.
    void answer(std::string_view text);
    void report(const ScpiError& error) { m_instrument.status().report(error); }
    // *OPC? and *WAI: holds the conversation until nothing is pending.
    void waitUntilIdle();
    bool parameterCount(const ScpiUnit& unit, std::size_t least, std::size_t most);
    bool setMask(const ScpiUnit& unit, std::uint8_t& mask);
    void startSweep(int repeat);

    // The commands that are more than a setting or a plain query.
    void reset(const ScpiUnit&);
    void clearStatus(const ScpiUnit&);
    void setEventEnable(const ScpiUnit&);
    void setServiceEnable(const ScpiUnit&);
    void operationComplete(const ScpiUnit&);
    void operationCompleteQuery(const ScpiUnit&);
    void waitToContinue(const ScpiUnit&);
    void modeCommand(const ScpiUnit&);
    void initiate(const ScpiUnit&);
    void continuousCommand(const ScpiUnit&);
    void abort(const ScpiUnit&);
    void outputCommand(const ScpiUnit&);

    ScpiInstrument& m_instrument;
    ScpiTarget& m_target;
    std::function<void()> m_answerReady;
    std::string m_input;
    bool m_discarding = false; // inside an overlong message
    // The message being run, how far, and its answers so far.
    std::vector<ScpiUnitReading> m_units;
    std::size_t m_next = 0;
    // Its answers so far, joined by ';' as they come.
    std::string m_answerLine;
    bool m_answered = false;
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

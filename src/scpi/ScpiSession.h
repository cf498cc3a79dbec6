#pragma once

#include "Conversation.h"
#include "ScpiCommandTable.h"
#include "ScpiInstrument.h"
#include "ScpiMessage.h"
#include "ScpiParameter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command tables a conversation understands, searched in order; they
// outlive it.
using ScpiTables = std::span<const ScpiCommandTable* const>;

// One client's conversation with the instrument in SCPI and the dialects of
// its tables: bytes in, replies out. A message ends at a newline (outside
// block data) or where the transport says it ends; its units run in order,
// and the answers of its queries go out together on one text line, joined
// by ';' (a message without a query gets no text line at all). Errors never
// answer: they go to the queue SYSTem:ERRor? reads. Frequencies go to the
// line at once; *OPC? and *WAI hold the rest of the conversation until
// every frame and sweep before them has reached the line or failed to
// (every client's: they share one instrument); *OPC? then answers 1, or 0
// when one of this client's own frames or sweeps since it last asked
// failed (the instrument's error queue says why). Another client's failure
// is that client's to hear.
class ScpiSession final : public Conversation
{
public:
    // A longer message is refused (-363) and dropped.
    static constexpr std::size_t kLongestMessage = 4096;

    // answerReady: what waited has come after feed() returned; feed() again
    // (with nothing) to collect it.
    ScpiSession(ScpiInstrument& instrument, ScpiTables tables,
                std::function<void()> answerReady = {});
    ~ScpiSession() override;
    ScpiSession(const ScpiSession&) = delete;
    ScpiSession& operator=(const ScpiSession&) = delete;

    // The instrument's own commands, in SCPI and IEEE 488.2's common
    // commands (ScpiCommands.cpp).
    static const ScpiCommandTable& instrumentCommands();
    // Those alone.
    static ScpiTables scpiAlone();

    using Conversation::feed;
    void feed(std::string_view bytes, bool messageEnds, std::string& replies) override;
    // The same, the replies returned.
    std::string feed(std::string_view bytes, bool messageEnds = false);
    bool wantsInput() const override { return !m_waiting; }
    std::uint8_t statusByte(bool messageAvailable) const override;
    void unreadAnswersDropped() override;

    // For the commands of a table.
    ScpiInstrument& instrument() { return m_instrument; }
    void answer(std::string_view text);
    void report(const ScpiError& error) { m_instrument.status().report(error); }
    // Whether the unit has from least to most parameters; reported if not.
    bool parameterCount(const ScpiUnit& unit, std::size_t least, std::size_t most);
    // For a frame or sweep of this client's on its way to the line.
    ScpiTarget::Done pendingOperation() { return m_instrument.pendingOperation(m_failures); }
    // For a query that asks the line before it answers: the first time its
    // unit runs, ask is called (with operations of its own, pending) and
    // the conversation is held until nothing is pending; the unit then runs
    // again, and this says it may answer.
    bool afterTheLine(const std::function<void()>& ask);

private:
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
        bool stepsUpAndDown = false; // UP and DOWN move it by FREQuency:STEP (micro-hertz)
        // A setting of a generator's channel: where the line has it not
        // (the DDS), its header is one this instrument does not know.
        std::optional<ScpiChannelSetting> channel = std::nullopt;
    };
    static const std::vector<Setting>& settings();
    void changeSetting(const Setting& setting, const ScpiUnit& unit);
    void querySetting(const Setting& setting, const ScpiUnit& unit);
    std::optional<std::int64_t> settingParameter(const Setting& setting, const std::string& text);
    // A setting's number, a frequency read at the line's resolution.
    ScpiNumeric settingNumber(const Setting& setting, const std::string& text) const;
    // Whether the line has the setting; the header is refused if not.
    bool lineHas(const Setting& setting);

    void process();
    // Where the message m_input begins with ends, and how long its
    // terminator is there: a newline's 1, the transport's end's 0; npos
    // while it has not all come.
    std::pair<std::size_t, std::size_t> messageEnd() const;
    // The message's bytes and terminator, read: gone from m_input.
    void takeMessage(std::size_t end, std::size_t terminator);
    // Whether the unit could run (it may wait for the line instead).
    bool execute(const ScpiUnitReading& reading);
    // The command a header names, if any, the table it is in, and the path
    // the next relative header of the message goes on from.
    struct Found
    {
        const ScpiCommandTable::Run* run = nullptr;
        const ScpiCommandTable* table = nullptr;
        std::vector<std::string> path;
    };
    Found find(const ScpiUnit& unit) const;
    // The table whose header it is but for a numeric suffix it lacks.
    const ScpiCommandTable* suffixOutOfRange(const ScpiUnit& unit) const;
    void endMessage();
    void releaseSpareRoom();

    // *OPC? and *WAI: holds the conversation until nothing is pending.
    void waitUntilIdle();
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
    void outputQuery(const ScpiUnit&);
    void functionCommand(const ScpiUnit&);
    void functionQuery(const ScpiUnit&);
    // What a query of a channel's value answers before the device has told
    // it: not a number (9.91E+37), the reason in the queue.
    void answerUnknown();

    ScpiInstrument& m_instrument;
    ScpiTarget& m_target;
    ScpiTables m_tables;
    ScpiSpecialHeader m_specialHeader;
    std::function<void()> m_answerReady;
    std::string m_input;
    // Where the transport said messages end in m_input, in order.
    std::vector<std::size_t> m_ends;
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
    bool m_waiting = false;   // *OPC? or *WAI holds the conversation
    bool m_lineAsked = false; // the waiting unit asked the line (afterTheLine)
    // This client's operations that failed to reach the line, and how many
    // of them its last *OPC? had seen.
    std::shared_ptr<std::uint64_t> m_failures = std::make_shared<std::uint64_t>(0);
    std::uint64_t m_failuresSeen = 0;
    bool m_processing = false;
    // The instrument's call once idle is dropped when the session is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Conversations with the instrument in the tables' dialects, one for each
// client that comes: what the servers are given.
ConversationFactory scpiConversations(ScpiInstrument& instrument, ScpiTables tables);

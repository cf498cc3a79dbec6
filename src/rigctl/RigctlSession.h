#pragma once

#include "ClientSession.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class RigctlTarget;

// One client's conversation in Hamlib's rigctld protocol, parsed as rigctld
// parses it: bytes in, replies out. Blank text lines and # comments are
// skipped; a text line may hold several commands, each with its own prefix ("+f +m +v"),
// and short ones may run together ("fmv"). Every command gets exactly one
// answer, at once, a command this program does not implement included
// (RPRT -11), so that no client waits for a timeout; only a set waits, until
// the synthesizer's line has taken it. Sets that follow a waiting one go on
// to the line at once, where the newest replaces those still waiting, so
// that a client that pipelines sets is followed within a frame or two; any
// other command waits until the sets before it are answered, and replies
// keep the order of the commands. As a server drives it, it is fed a text
// line at a time.
class RigctlSession final : public ClientSession
{
public:
    // A longer text line is refused (RPRT -8) and dropped.
    static constexpr std::size_t kLongestTextLine = 1024;

    // answerReady: a set's answer has come after feed() returned; feed()
    // again (with nothing new) to collect it and what follows.
    explicit RigctlSession(RigctlTarget& target, std::function<void()> answerReady = {});
    ~RigctlSession() override;
    RigctlSession(const RigctlSession&) = delete;
    RigctlSession& operator=(const RigctlSession&) = delete;

    struct Output
    {
        std::string replies;
        bool close = false; // the client said q
    };
    // The bytes as they arrive, split anywhere; the replies ready so far.
    Output feed(std::string_view bytes);
    // The first text line of the bytes, the replies added to the caller's (whose
    // room a server keeps from one pass to the next); closing once the
    // client said q.
    Fed feed(std::string_view bytes, std::string& replies) override;

    // A set is waiting for the line.
    bool waitingForLine() const { return !m_pendingSets.empty(); }
    // Whether more of the client's bytes are worth feeding now: not while a
    // command waits for the answers of the sets before it.
    bool wantsInput() const override { return !m_blocked; }
    // Whether the client asked for VFO mode (\set_vfo_opt 1), in which every
    // command that acts on a VFO names it.
    bool vfoMode() const { return m_vfoMode; }

    // How a command ends its reply: RPRT only where the protocol asks for
    // it (values), or always (sets, and rigctld's exceptions).
    enum class Answer
    {
        Values,
        Report,
    };

private:
    // One command being answered (RigctlCall.h).
    struct Call;
    // What a command does: the code to answer with, or nothing when it
    // answers by itself.
    using Handler = std::optional<int> (*)(RigctlSession&, Call&);
    struct Command
    {
        std::string_view shortNames; // letters; empty: the long name only
        std::string_view longName;
        std::size_t arguments; // besides the VFO
        bool takesVfo;         // in VFO mode, names the VFO first
        Answer answer;
        Handler run;
    };
    // The commands, one row each (RigctlCommands.cpp).
    static std::span<const Command> commands();
    static const Command* findCommand(std::string_view name);

    // Runs what the bytes complete, the replies ready added to the
    // caller's; whether the client said q.
    bool run(std::string_view bytes, std::string& replies);
    void process();
    // Whether the next command of the text line is a set (or nothing at all).
    bool nextIsSet();
    // A reply ready now, sent in its command's place among the replies.
    void answerInTurn(std::string reply);
    void executeNext();
    // The next command's prefix: its separator ('\0' for the plain
    // protocol), or nothing at the text line's end or a comment.
    std::optional<char> readPrefix();
    // The next command's name: a letter, or a long name with its backslash.
    std::string_view readName();
    // The next word of the text line (blanks skipped); empty at its end.
    std::string_view nextWord();
    // A set's reply in its place: replies go out in the order of commands.
    void fill(std::uint64_t slot, std::string reply);

    std::optional<int> setFrequency(Call& call);
    std::optional<int> setMode(Call& call);
    std::optional<int> checkVfoMode(Call& call);

    RigctlTarget& m_target;
    std::function<void()> m_answerReady;
    std::string m_input;
    // The text line being executed and how far.
    std::string m_textLine;
    std::size_t m_at = 0;
    std::string m_replies;
    bool m_close = false;
    bool m_discarding = false; // inside an overlong text line
    // Sets not yet answered, oldest first, with their replies once known.
    std::deque<std::pair<std::uint64_t, std::optional<std::string>>> m_pendingSets;
    std::uint64_t m_nextSlot = 0;
    bool m_blocked = false;
    bool m_processing = false;
    bool m_vfoMode = false;
    // Answers that come after the session is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

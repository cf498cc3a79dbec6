// Rigctl's commands: the table a command is looked up in, how a command
// and its arguments are read, and what each one does.
#include "NumberReader.h"
#include "RigctlCall.h"
#include "RigctlCapabilities.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

// Hamlib's mode names (rig_strrmode), so that a typing error is refused.
constexpr std::string_view kModes[] = {
    "AM",    "CW",     "USB",    "LSB",    "RTTY",  "FM",      "WFM",     "CWR",
    "RTTYR", "AMS",    "PKTLSB", "PKTUSB", "PKTFM", "ECSSUSB", "ECSSLSB", "FAX",
    "SAM",   "SAL",    "SAH",    "DSB",    "FMN",   "PKTAM",   "P25",     "D-STAR",
    "DPMR",  "NXDNVN", "NXDN-N", "DCR",    "AMN",   "PSK",     "PSKR",    "DD",
    "C4FM",  "PKTFMN", "SPEC",   "CWN",    "IQ",    "ISBUSB",  "ISBLSB",
};

// This synthesizer's one output, as the VFO names call it; the other names
// are VFOs it does not have.
constexpr std::string_view kOurVfo[] = {"VFOA", "currVFO", "VFO", "Main", "MainA", "TX", "RX"};
constexpr std::string_view kOtherVfo[] = {"VFOB",  "VFOC",  "Sub",  "SubA", "SubB",
                                          "MainB", "MainC", "SubC", "MEM",  "None"};

bool isVfoName(std::string_view name)
{
    return std::find(std::begin(kOurVfo), std::end(kOurVfo), name) != std::end(kOurVfo) ||
           std::find(std::begin(kOtherVfo), std::end(kOtherVfo), name) != std::end(kOtherVfo);
}

int checkVfo(std::string_view name)
{
    if (std::find(std::begin(kOurVfo), std::end(kOurVfo), name) != std::end(kOurVfo)) {
        return RigError::kOk;
    }
    if (std::find(std::begin(kOtherVfo), std::end(kOtherVfo), name) != std::end(kOtherVfo)) {
        return RigError::kNotTargetable;
    }
    return RigError::kInvalidArgument;
}

// A number as rigctld reads one: a sign, a fraction and an exponent
// allowed, rounded to the whole number nearest it.
std::optional<std::int64_t> number(std::string_view text)
{
    const auto read = readNumber(text, notation::kBareHertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    return number ? std::optional(number->rounded()) : std::nullopt;
}

std::optional<long> wholeNumber(std::string_view text)
{
    const auto read = readNumber(text, notation::kBareHertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    const std::optional<std::int64_t> value = number ? number->whole() : std::nullopt;
    if (!value || std::llabs(*value) > 1'000'000'000) {
        return std::nullopt;
    }
    return static_cast<long>(*value);
}

// Whether no two rows answer to one name: a letter or a long name.
template <typename Row, std::size_t N> constexpr bool eachNameOnce(const Row (&rows)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].longName == rows[j].longName) {
                return false;
            }
            for (const char letter : rows[i].shortNames) {
                if (rows[j].shortNames.find(letter) != std::string_view::npos) {
                    return false;
                }
            }
        }
    }
    return true;
}

// A NUL ends a word as a blank does, as rigctld's own reading of a text line.
bool isBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\0';
}

} // namespace

std::span<const RigctlSession::Command> RigctlSession::commands()
{
    using Session = RigctlSession;
    using Result = std::optional<int>;
    // What the program answers; Hamlib's other commands get RPRT -11.
    static constexpr Command table[] = {
        {"F", "set_freq", 1, true, Answer::Report,
         [](Session& s, Call& call) { return s.setFrequency(call); }},
        {"f", "get_freq", 0, true, Answer::Values,
         [](Session& s, Call& call) -> Result {
             call.reply.value("Frequency", std::to_string(s.m_target.frequency()));
             return RigError::kOk;
         }},
        {"M", "set_mode", 2, true, Answer::Report,
         [](Session& s, Call& call) { return s.setMode(call); }},
        {"m", "get_mode", 0, true, Answer::Values,
         [](Session& s, Call& call) -> Result {
             const RigMode mode = s.m_target.mode();
             call.reply.value("Mode", mode.name);
             call.reply.value("Passband", std::to_string(mode.passband));
             return RigError::kOk;
         }},
        {"v", "get_vfo", 0, false, Answer::Values,
         [](Session&, Call& call) -> Result {
             call.reply.value("VFO", "VFOA");
             return RigError::kOk;
         }},
        {"V", "set_vfo", 1, false, Answer::Report,
         [](Session&, Call& call) -> Result { return checkVfo(call.words[0]); }},
        {"s", "get_split_vfo", 0, true, Answer::Values,
         [](Session&, Call& call) -> Result {
             call.reply.value("Split", "0");
             call.reply.value("TX VFO", "VFOA");
             return RigError::kOk;
         }},
        // Split off, transmitting on the one output, is how things are.
        {"S", "set_split_vfo", 2, true, Answer::Report,
         [](Session&, Call& call) -> Result {
             return call.words[0] == "0" && checkVfo(call.words[1]) == RigError::kOk
                        ? RigError::kOk
                        : RigError::kNotAvailable;
         }},
        {"t", "get_ptt", 0, true, Answer::Values,
         [](Session&, Call& call) -> Result {
             call.reply.value("PTT", "0");
             return RigError::kOk;
         }},
        // No transmitter to key.
        {"T", "set_ptt", 1, true, Answer::Report,
         [](Session&, Call&) -> Result { return RigError::kNotAvailable; }},
        {"", "get_powerstat", 0, false, Answer::Values,
         [](Session&, Call& call) -> Result {
             call.reply.value("Power Status", "1");
             return RigError::kOk;
         }},
        {"", "chk_vfo", 0, false, Answer::Values,
         [](Session& s, Call& call) { return s.checkVfoMode(call); }},
        {"", "set_vfo_opt", 1, false, Answer::Report,
         [](Session& s, Call& call) -> Result {
             if (call.words[0] != "0" && call.words[0] != "1") {
                 return RigError::kInvalidArgument;
             }
             s.m_vfoMode = call.words[0] == "1";
             return RigError::kOk;
         }},
        // rigctld's own form: the value, then RPRT even in the plain protocol.
        {"", "get_lock_mode", 0, false, Answer::Report,
         [](Session&, Call& call) -> Result {
             call.reply.value("Locked", "0");
             return RigError::kOk;
         }},
        {"", "set_lock_mode", 1, false, Answer::Report,
         [](Session&, Call&) -> Result { return RigError::kOk; }},
        {"", "dump_state", 0, false, Answer::Values,
         [](Session& s, Call& call) -> Result {
             const auto [lowest, highest] = s.m_target.frequencyRange();
             call.reply.raw(rigctlDumpState(lowest, highest));
             return RigError::kOk;
         }},
        {"", "dump_caps", 0, false, Answer::Report,
         [](Session&, Call& call) -> Result {
             call.reply.raw(kRigctlDumpCaps);
             return RigError::kOk;
         }},
        {"qQ", "quit", 0, false, Answer::Report,
         [](Session& s, Call&) -> Result {
             s.m_close = true;
             return RigError::kOk;
         }},
    };
    static_assert(eachNameOnce(table), "two rows claim one command");
    return table;
}

const RigctlSession::Command* RigctlSession::findCommand(std::string_view name)
{
    for (const Command& command : commands()) {
        const bool isShort =
            name.size() == 1 && command.shortNames.find(name) != std::string_view::npos;
        const bool isLong =
            name.size() > 1 && name.front() == '\\' && name.substr(1) == command.longName;
        if (isShort || isLong) {
            return &command;
        }
    }
    return nullptr;
}

void RigctlSession::executeNext()
{
    const std::optional<char> separator = readPrefix();
    if (!separator) {
        return; // the text line's end, or a comment to it
    }
    Call call{RigctlReply(*separator), {}};
    const std::string_view name = readName();
    const Command* command = name.empty() ? nullptr : findCommand(name);
    if (!command) {
        // Nothing after it can be trusted to be a command.
        m_at = m_textLine.size();
        answerInTurn(call.reply.finish(
            name.empty() ? RigError::kInvalidArgument : RigError::kNotAvailable, Answer::Report));
        return;
    }
    // A VFO named where none is asked for is taken as one: clients in VFO
    // mode that never said so (rigctld -o as a proxy) name it all the same.
    bool namesVfo = m_vfoMode && command->takesVfo;
    if (!namesVfo && command->takesVfo) {
        const std::size_t before = m_at;
        namesVfo = isVfoName(nextWord());
        m_at = before;
    }
    const std::size_t wanted = command->arguments + (namesVfo ? 1 : 0);
    while (call.words.size() < wanted) {
        const std::string_view word = nextWord();
        if (word.empty()) {
            break;
        }
        call.words.push_back(word);
    }
    call.reply.header(command->longName, call.words);
    int refusal = RigError::kOk;
    if (call.words.size() != wanted) {
        refusal = RigError::kInvalidArgument;
    } else if (namesVfo) {
        refusal = checkVfo(call.words.front());
        call.words.erase(call.words.begin());
    }
    const std::optional<int> code = refusal != RigError::kOk ? refusal : command->run(*this, call);
    if (code) {
        answerInTurn(call.reply.finish(*code, command->answer));
    }
}

bool RigctlSession::nextIsSet()
{
    const std::size_t before = m_at;
    const std::optional<char> separator = readPrefix();
    const std::string_view name = separator ? readName() : std::string_view();
    m_at = before;
    const Command* command = name.empty() ? nullptr : findCommand(name);
    return !separator || (command && command->longName == "set_freq");
}

std::optional<char> RigctlSession::readPrefix()
{
    while (m_at < m_textLine.size() && isBlank(m_textLine[m_at])) {
        ++m_at;
    }
    if (m_at == m_textLine.size()) {
        return std::nullopt;
    }
    const auto first = static_cast<unsigned char>(m_textLine[m_at]);
    if (first == '#') {
        m_at = m_textLine.size();
        return std::nullopt;
    }
    // A leading punctuation mark asks for the extended response protocol
    // for this command, with '+' for a newline between records.
    if (std::ispunct(first) && first != '\\' && first != '?' && first != '_') {
        ++m_at;
        return first == '+' ? '\n' : static_cast<char>(first);
    }
    return '\0';
}

std::string_view RigctlSession::readName()
{
    if (m_at < m_textLine.size() && m_textLine[m_at] == '\\') {
        const std::size_t start = m_at;
        while (m_at < m_textLine.size() && !isBlank(m_textLine[m_at])) {
            ++m_at;
        }
        return std::string_view(m_textLine).substr(start, m_at - start);
    }
    if (m_at < m_textLine.size() && !isBlank(m_textLine[m_at])) {
        return std::string_view(m_textLine).substr(m_at++, 1);
    }
    return {};
}

std::string_view RigctlSession::nextWord()
{
    while (m_at < m_textLine.size() && isBlank(m_textLine[m_at])) {
        ++m_at;
    }
    const std::size_t start = m_at;
    while (m_at < m_textLine.size() && !isBlank(m_textLine[m_at])) {
        ++m_at;
    }
    return std::string_view(m_textLine).substr(start, m_at - start);
}

// The commands that are more than a value or an answer.

std::optional<int> RigctlSession::setFrequency(Call& call)
{
    const std::optional<std::int64_t> value = number(call.words[0]);
    if (!value) {
        return RigError::kInvalidArgument;
    }
    // Answered once the line has taken it, in its place among the replies.
    const std::uint64_t slot = m_nextSlot++;
    m_pendingSets.emplace_back(slot, std::nullopt);
    m_target.setFrequency(*value,
                          [this, alive = m_alive, reply = call.reply, slot](int error) mutable {
                              if (!*alive) {
                                  return;
                              }
                              fill(slot, reply.finish(error, Answer::Report));
                              if (!m_processing && m_answerReady) {
                                  m_answerReady();
                              }
                          });
    return std::nullopt;
}

std::optional<int> RigctlSession::setMode(Call& call)
{
    const std::string_view mode = call.words[0];
    const std::optional<long> passband = wholeNumber(call.words[1]);
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes) || !passband ||
        *passband < -1) {
        return RigError::kInvalidArgument;
    }
    // -1 and 0 keep the width as it is.
    const long width = *passband > 0 ? *passband : m_target.mode().passband;
    m_target.setMode(RigMode{std::string(mode), width});
    return RigError::kOk;
}

std::optional<int> RigctlSession::checkVfoMode(Call& call)
{
    if (call.reply.extended()) {
        // rigctld's own form, one text line whatever the separator.
        m_replies += std::string("ChkVFO: ") + (m_vfoMode ? "1" : "0") + "\n";
        return std::nullopt;
    }
    call.reply.value("ChkVFO", m_vfoMode ? "1" : "0");
    return RigError::kOk;
}

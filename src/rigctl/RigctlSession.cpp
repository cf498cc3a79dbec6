#include "RigctlSession.h"

#include "NumberReader.h"
#include "RigctlTarget.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The synthesizer as the NET rigctl client learns it: protocol 1, one
// receive range (the dials it can output), no transmit
// range, nothing to get or set beyond the frequency and the mode, no VFO to
// switch and no PTT, so that clients ask for nothing it lacks.
constexpr std::string_view kDumpStateBeforeRange = "1\n"  // protocol version
                                                   "2\n"  // rig model: NET rigctl
                                                   "0\n"; // ITU region
// Then the receive range, the dials the synthesizer's setup allows, in all
// modes on VFO A.
constexpr std::string_view kDumpStateAfterRange =
    "0 0 0 0 0 0 0\n" // end of receive ranges
    "0 0 0 0 0 0 0\n" // no transmit ranges
    "0x1ff 1\n"       // tuning step: 1 Hz
    "0 0\n"
    "0x1ff 0\n" // filter: the default passband
    "0 0\n"
    "0\n"   // max RIT
    "0\n"   // max XIT
    "0\n"   // max IF shift
    "0\n"   // announces
    "\n"    // preamps
    "\n"    // attenuators
    "0x0\n" // functions and levels, got and set; parameters, got and set
    "0x0\n"
    "0x0\n"
    "0x0\n"
    "0x0\n"
    "0x0\n"
    "vfo_ops=0x0\n"
    "ptt_type=0x0\n"
    "targetable_vfo=0x0\n"
    "has_set_vfo=0\n"
    "has_get_vfo=1\n"
    "has_set_freq=1\n"
    "has_get_freq=1\n"
    "has_set_conf=0\n"
    "has_get_conf=0\n"
    "has_power2mW=0\n"
    "has_mW2power=0\n"
    "has_get_func=0\n"
    "has_set_func=0\n"
    "has_get_level=0\n"
    "has_set_level=0\n"
    "has_get_parm=0\n"
    "has_set_parm=0\n"
    "timeout=0\n"
    "rig_model=2\n"
    "done\n";

constexpr std::string_view kDumpCaps = "Caps dump for model: 2\n"
                                       "Model name:\torlend DDS\n"
                                       "Mfg name:\torlend\n"
                                       "Backend version:\t3.1.0\n"
                                       "Backend copyright:\tGPL-3.0-or-later\n"
                                       "Backend status:\tStable\n"
                                       "Rig type:\tOther \n"
                                       "PTT type:\tNone\n"
                                       "DCD type:\tNone\n"
                                       "Port type:\tNetwork link\n"
                                       "Has targetable VFO: N\n"
                                       "Has async data support: N\n"
                                       "Announce: 0x0\n"
                                       "Max RIT: -0.0kHz/+0.0kHz\n"
                                       "Max XIT: -0.0kHz/+0.0kHz\n"
                                       "Max IF-SHIFT: -0.0kHz/+0.0kHz\n"
                                       "Preamp: None\n"
                                       "Attenuator: None\n"
                                       "Mode list: AM CW USB LSB RTTY FM WFM CWR RTTYR \n"
                                       "VFO list: VFOA \n"
                                       "RX ranges #1:\n"
                                       "\t0 Hz - 16777215 Hz\n"
                                       "TX ranges #1:\n"
                                       "Tuning steps:\n"
                                       "\t1 Hz:   \tANY\n"
                                       "Can set Frequency:\tY\n"
                                       "Can get Frequency:\tY\n"
                                       "Can set Mode:\tY\n"
                                       "Can get Mode:\tY\n"
                                       "Can set VFO:\tN\n"
                                       "Can get VFO:\tY\n"
                                       "Can set PTT:\tN\n"
                                       "Can get PTT:\tY\n"
                                       "Can set Split VFO:\tY\n"
                                       "Can get Split VFO:\tY\n"
                                       "Can get Power Stat:\tY\n"
                                       "\n"
                                       "Overall backend warnings: 0\n";

enum class Kind
{
    SetFrequency,
    GetFrequency,
    SetMode,
    GetMode,
    GetVfo,
    SetVfo,
    GetSplitVfo,
    SetSplitVfo,
    GetPtt,
    SetPtt,
    GetPowerStat,
    CheckVfo,
    SetVfoOption,
    GetLockMode,
    SetLockMode,
    DumpState,
    DumpCaps,
    Quit,
};

struct Command
{
    char shortName; // 0: long name only
    std::string_view longName;
    std::size_t arguments; // besides the VFO
    Kind kind;
    bool takesVfo; // in VFO mode, names the VFO first
    bool isGet;    // answers with values; RPRT only in the extended protocol
};

// What the program answers; Hamlib's other commands get RPRT -11.
constexpr Command kCommands[] = {
    {'F', "set_freq", 1, Kind::SetFrequency, true, false},
    {'f', "get_freq", 0, Kind::GetFrequency, true, true},
    {'M', "set_mode", 2, Kind::SetMode, true, false},
    {'m', "get_mode", 0, Kind::GetMode, true, true},
    {'v', "get_vfo", 0, Kind::GetVfo, false, true},
    {'V', "set_vfo", 1, Kind::SetVfo, false, false},
    {'s', "get_split_vfo", 0, Kind::GetSplitVfo, true, true},
    {'S', "set_split_vfo", 2, Kind::SetSplitVfo, true, false},
    {'t', "get_ptt", 0, Kind::GetPtt, true, true},
    {'T', "set_ptt", 1, Kind::SetPtt, true, false},
    {0, "get_powerstat", 0, Kind::GetPowerStat, false, true},
    {0, "chk_vfo", 0, Kind::CheckVfo, false, true},
    {0, "set_vfo_opt", 1, Kind::SetVfoOption, false, false},
    {0, "get_lock_mode", 0, Kind::GetLockMode, false, true},
    {0, "set_lock_mode", 1, Kind::SetLockMode, false, false},
    {0, "dump_state", 0, Kind::DumpState, false, true},
    {0, "dump_caps", 0, Kind::DumpCaps, false, true},
    {'q', "quit", 0, Kind::Quit, false, false},
    {'Q', "quit", 0, Kind::Quit, false, false},
};

const Command* findCommand(std::string_view name)
{
    for (const Command& command : kCommands) {
        const bool isShort =
            name.size() == 1 && command.shortName != 0 && command.shortName == name.front();
        const bool isLong =
            name.size() > 1 && name.front() == '\\' && name.substr(1) == command.longName;
        if (isShort || isLong) {
            return &command;
        }
    }
    return nullptr;
}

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
    const auto read = readNumber(text, notation::kRigctlHertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    return number ? std::optional(number->rounded()) : std::nullopt;
}

std::optional<long> wholeNumber(std::string_view text)
{
    const auto read = readNumber(text, notation::kRigctlHertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    const std::optional<std::int64_t> value = number ? number->whole() : std::nullopt;
    if (!value || std::llabs(*value) > 1'000'000'000) {
        return std::nullopt;
    }
    return static_cast<long>(*value);
}

// A reply in either protocol: values with their keys for the extended one,
// and the closing RPRT where the protocol asks for it.
class Reply
{
public:
    explicit Reply(char separator) : m_separator(separator) {}

    bool extended() const { return m_separator != 0; }
    void header(std::string_view longName, const std::vector<std::string_view>& arguments)
    {
        if (!extended()) {
            return;
        }
        m_text += longName;
        m_text += ':';
        for (const std::string_view argument : arguments) {
            m_text += ' ';
            m_text += argument;
        }
        m_text += m_separator;
    }
    void value(std::string_view key, std::string_view value)
    {
        if (extended()) {
            m_text += key;
            m_text += ": ";
        }
        m_text += value;
        m_text += extended() ? m_separator : '\n';
    }
    void raw(std::string_view lines) { m_text += lines; }
    std::string finish(int code, bool isGet)
    {
        if (extended() || code != RigError::kOk || !isGet) {
            m_text += "RPRT " + std::to_string(code) + "\n";
        }
        return m_text;
    }

private:
    char m_separator;
    std::string m_text;
};

// A NUL ends a word as a blank does, as rigctld's own reading of a line.
bool isBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\0';
}

} // namespace

RigctlSession::RigctlSession(RigctlTarget& target, std::function<void()> answerReady)
    : m_target(target), m_answerReady(std::move(answerReady))
{
}

RigctlSession::~RigctlSession()
{
    *m_alive = false;
}

RigctlSession::Output RigctlSession::feed(std::string_view bytes)
{
    m_input += bytes;
    process();
    Output output{std::exchange(m_replies, {}), m_close};
    return output;
}

void RigctlSession::process()
{
    m_processing = true;
    m_blocked = false;
    while (!m_close) {
        if (m_at < m_line.size()) {
            if (waitingForLine() && !nextIsSet()) {
                m_blocked = true;
                break;
            }
            executeNext();
            continue;
        }
        const std::size_t end = m_input.find('\n');
        if (end == std::string::npos) {
            if (m_discarding) {
                m_input.clear();
            } else if (m_input.size() > kLongestLine) {
                m_replies += "RPRT " + std::to_string(RigError::kProtocol) + "\n";
                m_input.clear();
                m_discarding = true;
            }
            break;
        }
        m_line = m_input.substr(0, end);
        m_at = 0;
        m_input.erase(0, end + 1);
        if (std::exchange(m_discarding, false)) {
            m_line.clear();
        } else if (m_line.size() > kLongestLine) {
            m_replies += "RPRT " + std::to_string(RigError::kProtocol) + "\n";
            m_line.clear();
        }
    }
    m_processing = false;
}

bool RigctlSession::nextIsSet() const
{
    std::size_t at = m_at;
    while (at < m_line.size() && isBlank(m_line[at])) {
        ++at;
    }
    if (at == m_line.size()) {
        return true;
    }
    const auto first = static_cast<unsigned char>(m_line[at]);
    if (std::ispunct(first) && first != '\\' && first != '?' && first != '_' && first != '#') {
        ++at; // the extended protocol's prefix
    }
    const std::string_view rest = std::string_view(m_line).substr(at);
    constexpr std::string_view kLongName = "\\set_freq";
    return rest.starts_with('F') ||
           (rest.starts_with(kLongName) &&
            (rest.size() == kLongName.size() || isBlank(rest[kLongName.size()])));
}

void RigctlSession::fill(std::uint64_t slot, std::string reply)
{
    for (auto& [pending, text] : m_pendingSets) {
        if (pending == slot) {
            text = std::move(reply);
        }
    }
    while (!m_pendingSets.empty() && m_pendingSets.front().second) {
        m_replies += *m_pendingSets.front().second;
        m_pendingSets.pop_front();
    }
}

std::string_view RigctlSession::nextWord()
{
    while (m_at < m_line.size() && isBlank(m_line[m_at])) {
        ++m_at;
    }
    const std::size_t start = m_at;
    while (m_at < m_line.size() && !isBlank(m_line[m_at])) {
        ++m_at;
    }
    return std::string_view(m_line).substr(start, m_at - start);
}

void RigctlSession::executeNext()
{
    while (m_at < m_line.size() && isBlank(m_line[m_at])) {
        ++m_at;
    }
    if (m_at == m_line.size()) {
        return;
    }
    const auto first = static_cast<unsigned char>(m_line[m_at]);
    if (first == '#') {
        m_at = m_line.size(); // a comment to the end of the line
        return;
    }
    // A leading punctuation mark asks for the extended response protocol
    // for this command, with '+' for a newline between records.
    char separator = 0;
    if (std::ispunct(first) && first != '\\' && first != '?' && first != '_') {
        separator = first == '+' ? '\n' : static_cast<char>(first);
        ++m_at;
    }
    Reply reply(separator);
    const bool longName = m_at < m_line.size() && m_line[m_at] == '\\';
    std::string_view name;
    if (longName) {
        const std::size_t start = m_at;
        while (m_at < m_line.size() && !isBlank(m_line[m_at])) {
            ++m_at;
        }
        name = std::string_view(m_line).substr(start, m_at - start);
    } else if (m_at < m_line.size() && !isBlank(m_line[m_at])) {
        name = std::string_view(m_line).substr(m_at++, 1);
    }
    const Command* command = name.empty() ? nullptr : findCommand(name);
    if (!command) {
        // Nothing after it can be trusted to be a command.
        m_at = m_line.size();
        m_replies += reply.finish(
            name.empty() ? RigError::kInvalidArgument : RigError::kNotAvailable, false);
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
    std::vector<std::string_view> words;
    const std::size_t wanted = command->arguments + (namesVfo ? 1 : 0);
    while (words.size() < wanted) {
        const std::string_view word = nextWord();
        if (word.empty()) {
            break;
        }
        words.push_back(word);
    }
    if (command->kind == Kind::CheckVfo && reply.extended()) {
        // rigctld's own form, one line whatever the separator.
        m_replies += std::string("ChkVFO: ") + (m_vfoMode ? "1" : "0") + "\n";
        return;
    }
    reply.header(command->longName, words);
    const auto answer = [&](int code) { m_replies += reply.finish(code, command->isGet); };
    if (words.size() != wanted) {
        answer(RigError::kInvalidArgument);
        return;
    }
    if (namesVfo) {
        if (const int vfo = checkVfo(words.front()); vfo != RigError::kOk) {
            answer(vfo);
            return;
        }
        words.erase(words.begin());
    }

    switch (command->kind) {
    case Kind::SetFrequency: {
        const std::optional<std::int64_t> value = number(words[0]);
        if (!value) {
            answer(RigError::kInvalidArgument);
            return;
        }
        const std::uint64_t slot = m_nextSlot++;
        m_pendingSets.emplace_back(slot, std::nullopt);
        m_target.setFrequency(*value, [this, alive = m_alive, reply, slot](int error) mutable {
            if (!*alive) {
                return;
            }
            fill(slot, reply.finish(error, false));
            if (!m_processing && m_answerReady) {
                m_answerReady();
            }
        });
        return;
    }
    case Kind::GetFrequency:
        reply.value("Frequency", std::to_string(m_target.frequency()));
        break;
    case Kind::SetMode: {
        const std::string_view mode = words[0];
        const std::optional<long> passband = wholeNumber(words[1]);
        if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes) ||
            !passband || *passband < -1) {
            answer(RigError::kInvalidArgument);
            return;
        }
        // -1 and 0 keep the width as it is.
        const long width = *passband > 0 ? *passband : m_target.mode().passband;
        m_target.setMode(RigMode{std::string(mode), width});
        break;
    }
    case Kind::GetMode: {
        const RigMode mode = m_target.mode();
        reply.value("Mode", mode.name);
        reply.value("Passband", std::to_string(mode.passband));
        break;
    }
    case Kind::GetVfo:
        reply.value("VFO", "VFOA");
        break;
    case Kind::SetVfo:
        answer(checkVfo(words[0]));
        return;
    case Kind::GetSplitVfo:
        reply.value("Split", "0");
        reply.value("TX VFO", "VFOA");
        break;
    case Kind::SetSplitVfo:
        // Split off, transmitting on the one output, is how things are.
        answer(words[0] == "0" && checkVfo(words[1]) == RigError::kOk ? RigError::kOk
                                                                      : RigError::kNotAvailable);
        return;
    case Kind::GetPtt:
        reply.value("PTT", "0");
        break;
    case Kind::SetPtt:
        answer(RigError::kNotAvailable); // no transmitter to key
        return;
    case Kind::GetPowerStat:
        reply.value("Power Status", "1");
        break;
    case Kind::CheckVfo:
        reply.value("ChkVFO", m_vfoMode ? "1" : "0");
        break;
    case Kind::SetVfoOption:
        if (words[0] != "0" && words[0] != "1") {
            answer(RigError::kInvalidArgument);
            return;
        }
        m_vfoMode = words[0] == "1";
        break;
    case Kind::GetLockMode:
        reply.value("Locked", "0");
        // rigctld's own form: the value, then RPRT even in the plain protocol.
        m_replies += reply.finish(RigError::kOk, false);
        return;
    case Kind::SetLockMode:
        break;
    case Kind::DumpState: {
        const auto [lowest, highest] = m_target.frequencyRange();
        reply.raw(kDumpStateBeforeRange);
        reply.raw(std::to_string(lowest) + ".000000 " + std::to_string(highest) +
                  ".000000 0x1ff -1 -1 0x1 0x0\n");
        reply.raw(kDumpStateAfterRange);
        break;
    }
    case Kind::DumpCaps:
        reply.raw(kDumpCaps);
        m_replies += reply.finish(RigError::kOk, false);
        return;
    case Kind::Quit:
        answer(RigError::kOk);
        m_close = true;
        return;
    }
    answer(RigError::kOk);
}

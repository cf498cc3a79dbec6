#include "RigctlSession.h"

#include "RigctlTarget.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The synthesizer as the NET rigctl client learns it: protocol 1, one
// receive range of 0 to 16,777,215 Hz, no VFOs to set.
constexpr std::string_view kDumpState =
    "1\n"                                          // protocol version
    "2\n"                                          // rig model: NET rigctl
    "0\n"                                          // ITU region
    "0.000000 16777215.000000 0x2 -1 -1 0x1 0x0\n" // receive range: CW, VFO A
    "0 0 0 0 0 0 0\n"                              // end of receive ranges
    "0 0 0 0 0 0 0\n"                              // no transmit ranges
    "0x2 1\n"                                      // tuning step: 1 Hz
    "0 0\n"
    "0x2 0\n" // filter: the default passband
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
    "has_get_vfo=0\n"
    "has_set_freq=1\n"
    "has_get_freq=1\n"
    "has_set_conf=0\n"
    "has_get_conf=0\n"
    "has_power2mW=0\n"
    "has_mW2power=0\n"
    "timeout=0\n"
    "done\n";

enum class Kind
{
    SetFrequency,
    GetFrequency,
    GetMode,
    GetVfo,
    SetVfo,
    GetSplitVfo,
    GetPtt,
    GetPowerStat,
    CheckVfo,
    DumpState,
    Quit,
    NotAvailable,
};

struct Command
{
    char shortName; // 0: long name only
    std::string_view longName;
    std::size_t arguments;
    Kind kind;
};

// What the program answers; Hamlib's other commands get RPRT -11.
constexpr Command kCommands[] = {
    {'F', "set_freq", 1, Kind::SetFrequency},
    {'f', "get_freq", 0, Kind::GetFrequency},
    {'m', "get_mode", 0, Kind::GetMode},
    {'M', "set_mode", 2, Kind::NotAvailable},
    {'v', "get_vfo", 0, Kind::GetVfo},
    {'V', "set_vfo", 1, Kind::SetVfo},
    {'s', "get_split_vfo", 0, Kind::GetSplitVfo},
    {'t', "get_ptt", 0, Kind::GetPtt},
    {'T', "set_ptt", 1, Kind::NotAvailable},
    {0, "get_powerstat", 0, Kind::GetPowerStat},
    {0, "chk_vfo", 0, Kind::CheckVfo},
    {0, "dump_state", 0, Kind::DumpState},
    {'q', "quit", 0, Kind::Quit},
    {'Q', "quit", 0, Kind::Quit},
};

const Command* findCommand(std::string_view name)
{
    for (const Command& command : kCommands) {
        const bool isShort = name.size() == 1 && command.shortName == name.front();
        const bool isLong =
            name.size() > 1 && name.front() == '\\' && name.substr(1) == command.longName;
        if (isShort || isLong) {
            return &command;
        }
    }
    return nullptr;
}

std::vector<std::string_view> tokens(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

std::optional<double> hertz(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A reply in either protocol: values with their keys for the extended one,
// and the closing RPRT where the protocol asks for it.
class Reply
{
public:
    explicit Reply(char separator) : m_separator(separator) {}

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
    bool extended() const { return m_separator != 0; }
    char m_separator;
    std::string m_text;
};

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
    while (!m_waitingForLine && !m_close) {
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
        const std::string line = m_input.substr(0, end);
        m_input.erase(0, end + 1);
        if (std::exchange(m_discarding, false)) {
            continue;
        }
        if (line.size() > kLongestLine) {
            m_replies += "RPRT " + std::to_string(RigError::kProtocol) + "\n";
            continue;
        }
        handleLine(line);
    }
    m_processing = false;
}

void RigctlSession::handleLine(std::string_view line)
{
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    // A leading punctuation mark asks for the extended response protocol,
    // with '+' for a newline between records.
    char separator = 0;
    const auto first = line.empty() ? 0 : static_cast<unsigned char>(line.front());
    if (first != 0 && std::ispunct(first) && first != '\\' && first != '?' && first != '_' &&
        first != '#') {
        separator = first == '+' ? '\n' : static_cast<char>(first);
        line.remove_prefix(1);
    }
    std::vector<std::string_view> words = tokens(line);
    Reply reply(separator);
    if (words.empty()) {
        m_replies += reply.finish(RigError::kInvalidArgument, false);
        return;
    }
    const Command* command = findCommand(words.front());
    words.erase(words.begin());
    if (!command) {
        m_replies += reply.finish(RigError::kNotAvailable, false);
        return;
    }
    reply.header(command->longName, words);
    const bool isGet = command->kind != Kind::SetFrequency && command->kind != Kind::SetVfo &&
                       command->kind != Kind::NotAvailable && command->kind != Kind::Quit;
    if (words.size() != command->arguments) {
        m_replies += reply.finish(RigError::kInvalidArgument, isGet);
        return;
    }
    switch (command->kind) {
    case Kind::SetFrequency: {
        const std::optional<double> value = hertz(words[0]);
        if (!value) {
            m_replies += reply.finish(RigError::kInvalidArgument, false);
            return;
        }
        m_waitingForLine = true;
        m_target.setFrequency(*value, [this, alive = m_alive, reply](int error) mutable {
            if (!*alive || !m_waitingForLine) {
                return;
            }
            m_replies += reply.finish(error, false);
            m_waitingForLine = false;
            if (!m_processing && m_answerReady) {
                m_answerReady();
            }
        });
        return;
    }
    case Kind::GetFrequency:
        reply.value("Frequency", std::to_string(m_target.frequency()));
        break;
    case Kind::GetMode:
        reply.value("Mode", "CW");
        reply.value("Passband", "0");
        break;
    case Kind::GetVfo:
        reply.value("VFO", "VFOA");
        break;
    case Kind::SetVfo: {
        static constexpr std::string_view ours[] = {"VFOA", "currVFO", "VFO", "Main", "MainA"};
        const bool known = std::find(std::begin(ours), std::end(ours), words[0]) != std::end(ours);
        m_replies += reply.finish(known ? RigError::kOk : RigError::kInvalidArgument, false);
        return;
    }
    case Kind::GetSplitVfo:
        reply.value("Split", "0");
        reply.value("TX VFO", "VFOA");
        break;
    case Kind::GetPtt:
        reply.value("PTT", "0");
        break;
    case Kind::GetPowerStat:
        reply.value("Power Status", "1");
        break;
    case Kind::CheckVfo:
        reply.value("ChkVFO", "0");
        break;
    case Kind::DumpState:
        reply.raw(kDumpState);
        break;
    case Kind::Quit:
        m_replies += reply.finish(RigError::kOk, false);
        m_close = true;
        return;
    case Kind::NotAvailable:
        m_replies += reply.finish(RigError::kNotAvailable, false);
        return;
    }
    m_replies += reply.finish(RigError::kOk, isGet);
}

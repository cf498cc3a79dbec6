#include "ScpiSession.h"

#include "ScpiTarget.h"

#include <array>

ScpiSession::ScpiSession(ScpiInstrument& instrument, std::function<void()> answerReady)
    : m_instrument(instrument), m_target(instrument.target()), m_answerReady(std::move(answerReady))
{
}

ScpiSession::~ScpiSession()
{
    *m_alive = false;
}

std::string ScpiSession::feed(std::string_view bytes)
{
    std::string replies;
    feed(bytes, replies);
    return replies;
}

void ScpiSession::feed(std::string_view bytes, std::string& replies)
{
    m_input.append(bytes);
    process();
    replies += m_replies;
    m_replies.clear();
}

void ScpiSession::process()
{
    // An operation done inside a command's own call comes back here.
    if (m_processing) {
        return;
    }
    m_processing = true;
    while (!m_waiting) {
        if (m_next < m_units.size()) {
            if (!execute(m_units[m_next])) {
                break; // waits for the line
            }
            ++m_next;
            if (m_next == m_units.size()) {
                endMessage();
            }
            continue;
        }
        const std::size_t end = scpiMessageEnd(m_input);
        if (end == std::string::npos) {
            if (m_input.size() > kLongestMessage) {
                m_input.clear();
                if (!m_discarding) {
                    report({ScpiCode::kInputBufferOverrun});
                }
                m_discarding = true;
            }
            break;
        }
        const std::string_view message = std::string_view(m_input).substr(0, end);
        // The rest of an overlong one is dropped unread.
        const bool whole = !std::exchange(m_discarding, false);
        if (whole && message.size() > kLongestMessage) {
            report({ScpiCode::kInputBufferOverrun});
        } else if (whole) {
            readScpiMessage(message, m_units); // the units own their text
        }
        m_input.erase(0, end + 1);
        m_next = 0;
        m_path.clear(); // each message starts at the root
    }
    m_processing = false;
}

void ScpiSession::answer(std::string_view text)
{
    if (std::exchange(m_answered, true)) {
        m_answerLine += ';';
    }
    m_answerLine += text;
}

void ScpiSession::endMessage()
{
    if (std::exchange(m_answered, false)) {
        // The answers' own line keeps its room for the next message.
        m_replies.reserve(m_replies.size() + m_answerLine.size() + 1);
        m_replies += m_answerLine;
        m_replies += '\n';
        m_answerLine.clear();
    }
    m_units.clear();
    m_next = 0;
}

bool ScpiSession::execute(const ScpiUnitReading& reading)
{
    if (std::holds_alternative<ScpiSyntaxError>(reading)) {
        report({ScpiCode::kSyntax});
        return true;
    }
    const ScpiUnit& unit = std::get<ScpiUnit>(reading);
    Found found = find(unit);
    if (!found.command) {
        report({suffixOutOfRange(unit) ? ScpiCode::kHeaderSuffixOutOfRange
                                       : ScpiCode::kUndefinedHeader});
        return true;
    }
    m_path = std::move(found.path);
    // No command of this instrument takes block data: one error for the
    // whole block, whatever it holds.
    for (const std::string& parameter : unit.parameters) {
        if (scpiBlockLength(parameter)) {
            report({ScpiCode::kBlockDataNotAllowed});
            return true;
        }
    }
    found.command->run(*this, unit);
    return !m_waiting;
}

bool ScpiSession::suffixOutOfRange(const ScpiUnit& unit) const
{
    // A header that is one of the instrument's but for its numeric suffixes
    // ("SOUR2:FREQ": this instrument has one source).
    ScpiUnit withoutSuffixes = unit;
    bool hadSuffix = false;
    for (std::string& mnemonic : withoutSuffixes.mnemonics) {
        const std::size_t nameEnd = mnemonic.find_last_not_of("0123456789") + 1;
        hadSuffix = hadSuffix || nameEnd < mnemonic.size();
        mnemonic.erase(nameEnd);
    }
    return hadSuffix && find(withoutSuffixes).command;
}

ScpiSession::Found ScpiSession::find(const ScpiUnit& unit) const
{
    // The table's rows by the letter their headers may begin with: a
    // header is matched against the few rows it may be, in the table's
    // order.
    static const auto rowsBeginningWith = [] {
        std::array<std::vector<std::size_t>, 256> rows;
        for (std::size_t i = 0; i < commands().size(); ++i) {
            for (const char letter : commands()[i].first.firstLetters()) {
                rows[static_cast<unsigned char>(letter)].push_back(i);
            }
        }
        return rows;
    }();
    const auto lookUp = [&](const std::vector<std::string>& mnemonics) -> const Command* {
        const unsigned char first =
            mnemonics.empty() || mnemonics[0].empty() ? 0 : scpiUpper(mnemonics[0][0]);
        for (const std::size_t row : rowsBeginningWith[first]) {
            const auto& [pattern, command] = commands()[row];
            if (command.query == unit.query && pattern.matches(mnemonics)) {
                return &command;
            }
        }
        return nullptr;
    };
    if (unit.common) {
        return {lookUp(unit.mnemonics), m_path};
    }
    // A header goes on from the path of the one before it in the message
    // ("FREQ:STAR 1MHZ;STOP 2MHZ"); one that is whole by itself is taken as
    // it stands, as most instruments are lenient there.
    const bool fromTheRoot = unit.absolute || m_path.empty();
    std::vector<std::string> continued;
    if (!fromTheRoot) {
        continued = m_path;
        continued.insert(continued.end(), unit.mnemonics.begin(), unit.mnemonics.end());
    }
    const std::vector<std::string>* header = fromTheRoot ? &unit.mnemonics : &continued;
    const Command* command = lookUp(*header);
    if (!command && !fromTheRoot) {
        header = &unit.mnemonics;
        command = lookUp(*header);
    }
    if (!command) {
        return {nullptr, {}};
    }
    return {command, std::vector<std::string>(header->begin(), header->end() - 1)};
}

bool ScpiSession::parameterCount(const ScpiUnit& unit, std::size_t least, std::size_t most)
{
    if (unit.parameters.size() < least) {
        report({ScpiCode::kMissingParameter});
        return false;
    }
    if (unit.parameters.size() > most) {
        report({ScpiCode::kParameterNotAllowed});
        return false;
    }
    return true;
}

void ScpiSession::waitUntilIdle()
{
    if (m_instrument.idle()) {
        return;
    }
    m_waiting = true;
    m_instrument.whenIdle(m_alive, [this] {
        m_waiting = false;
        // The waiting *OPC? or *WAI runs again, now that nothing is pending.
        if (m_answerReady) {
            m_answerReady();
        }
    });
}

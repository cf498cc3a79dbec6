#include "ScpiSession.h"

#include "ScpiTarget.h"

#include <algorithm>

ScpiSession::ScpiSession(ScpiInstrument& instrument, ScpiTables tables,
                         std::function<void()> answerReady)
    : m_instrument(instrument), m_target(instrument.target()), m_tables(tables),
      m_specialHeader([tables](std::string_view header) {
          return std::any_of(tables.begin(), tables.end(), [header](const ScpiCommandTable* table) {
              return table->isSpecialHeader(header);
          });
      }),
      m_answerReady(std::move(answerReady))
{
}

ScpiSession::~ScpiSession()
{
    *m_alive = false;
}

ScpiTables ScpiSession::scpiAlone()
{
    static const ScpiCommandTable* const tables[] = {&instrumentCommands()};
    return tables;
}

std::string ScpiSession::feed(std::string_view bytes, bool messageEnds)
{
    std::string replies;
    feed(bytes, messageEnds, replies);
    return replies;
}

void ScpiSession::feed(std::string_view bytes, bool messageEnds, std::string& replies)
{
    m_input.append(bytes);
    if (messageEnds) {
        m_ends.push_back(m_input.size());
    }
    process();
    // Handed over whole where the caller has none yet: the answers' room
    // goes with them, not kept here.
    if (replies.empty()) {
        replies.swap(m_replies);
    } else {
        replies += m_replies;
    }
    m_replies.clear();
}

std::uint8_t ScpiSession::statusByte(bool messageAvailable) const
{
    return m_instrument.status().statusByte(messageAvailable);
}

void ScpiSession::unreadAnswersDropped()
{
    report({ScpiCode::kQueryInterrupted});
}

std::pair<std::size_t, std::size_t> ScpiSession::messageEnd() const
{
    // A newline ends a message before the transport's end does (IEEE
    // 488.2's NL^END is one terminator): the next message is then empty.
    const std::size_t told = m_ends.empty() ? std::string::npos : m_ends.front();
    const std::size_t newline = scpiMessageEnd(std::string_view(m_input).substr(0, told));
    if (newline != std::string::npos || told == std::string::npos) {
        return {newline, 1};
    }
    return {told, 0};
}

void ScpiSession::takeMessage(std::size_t end, std::size_t terminator)
{
    const std::string_view message = std::string_view(m_input).substr(0, end);
    // The rest of an overlong one is dropped unread.
    const bool whole = !std::exchange(m_discarding, false);
    if (whole && message.size() > kLongestMessage) {
        report({ScpiCode::kInputBufferOverrun});
    } else if (whole) {
        readScpiMessage(message, m_units, m_specialHeader); // the units own their text
    }
    const std::size_t taken = end + terminator;
    m_input.erase(0, taken);
    if (terminator == 0) {
        m_ends.erase(m_ends.begin());
    }
    for (std::size_t& told : m_ends) {
        told -= taken;
    }
    m_next = 0;
    m_path.clear(); // each message starts at the root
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
        const auto [end, terminator] = messageEnd();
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
        takeMessage(end, terminator);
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
        m_replies.reserve(m_replies.size() + m_answerLine.size() + 1);
        m_replies += m_answerLine;
        m_replies += '\n';
        m_answerLine.clear();
    }
    m_units.clear();
    m_next = 0;
    releaseSpareRoom();
}

void ScpiSession::releaseSpareRoom()
{
    // A message's units and answers keep the room they took for the next
    // message, as long as that is what a usual message takes: the room of
    // an unusually long one goes with it, or every idle conversation (a
    // link left alone) would keep the most any message ever needed.
    constexpr std::size_t kUsualUnits = 16;
    constexpr std::size_t kUsualText = 512;
    if (m_units.capacity() > kUsualUnits) {
        m_units.shrink_to_fit(); // empty by now
    }
    if (m_answerLine.capacity() > kUsualText) {
        m_answerLine.shrink_to_fit();
    }
    if (m_input.capacity() > kUsualText) {
        m_input.shrink_to_fit();
    }
}

bool ScpiSession::execute(const ScpiUnitReading& reading)
{
    if (std::holds_alternative<ScpiSyntaxError>(reading)) {
        report({ScpiCode::kSyntax});
        return true;
    }
    const ScpiUnit& unit = std::get<ScpiUnit>(reading);
    Found found = find(unit);
    if (!found.run) {
        if (const ScpiCommandTable* table = suffixOutOfRange(unit)) {
            report({ScpiCode::kHeaderSuffixOutOfRange, table->suffixRefusal()});
        } else {
            report({ScpiCode::kUndefinedHeader});
        }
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
    (*found.run)(*this, unit);
    return !m_waiting;
}

const ScpiCommandTable* ScpiSession::suffixOutOfRange(const ScpiUnit& unit) const
{
    // A header that is one of a table's but for its numeric suffixes
    // ("SOUR2:FREQ": this instrument has one source).
    ScpiUnit withoutSuffixes = unit;
    bool hadSuffix = false;
    for (std::string& mnemonic : withoutSuffixes.mnemonics) {
        const std::size_t nameEnd = mnemonic.find_last_not_of("0123456789") + 1;
        hadSuffix = hadSuffix || nameEnd < mnemonic.size();
        mnemonic.erase(nameEnd);
    }
    return hadSuffix ? find(withoutSuffixes).table : nullptr;
}

ScpiSession::Found ScpiSession::find(const ScpiUnit& unit) const
{
    const auto lookUp = [&](const std::vector<std::string>& mnemonics) -> Found {
        for (const ScpiCommandTable* table : m_tables) {
            if (const ScpiCommandTable::Run* run = table->find(mnemonics, unit.query)) {
                return {run, table, {}};
            }
        }
        return {};
    };
    if (unit.common) {
        Found found = lookUp(unit.mnemonics);
        found.path = m_path;
        return found;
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
    Found found = lookUp(*header);
    if (!found.run && !fromTheRoot) {
        header = &unit.mnemonics;
        found = lookUp(*header);
    }
    if (found.run) {
        found.path.assign(header->begin(), header->end() - 1);
    }
    return found;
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

bool ScpiSession::afterTheLine(const std::function<void()>& ask)
{
    if (!std::exchange(m_lineAsked, true)) {
        ask();
        waitUntilIdle();
    }
    if (m_waiting) {
        return false;
    }
    m_lineAsked = false;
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

ConversationFactory scpiConversations(ScpiInstrument& instrument, ScpiTables tables)
{
    return [&instrument, tables](std::function<void()> answerReady) {
        return std::make_unique<ScpiSession>(instrument, tables, std::move(answerReady));
    };
}

/*
 * Reads the wave and output commands of an oscilloscope into settings for the session's target,
 * and writes the replies to its queries. A set command is read whole into a copy of the kept wave
 * and, for wave pairs, a list of line values; the copy is stored and anything sent only once every
 * item has been accepted. The wave and output queries ask the target to read back first, then
 * answer from what it holds, falling back to the kept wave. That wave belongs to the dialect
 * object, so sessions sharing it see each other's settings.
 */
#include "SdgDialect.h"

#include "ScpiParameter.h"
#include "ScpiSession.h"
#include "ScpiTarget.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

constexpr std::int64_t kMicrohertzPerHertz = 1'000'000;

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), scpiUpper);
    return upper;
}

// Micro-volts in volts, micro-hertz in hertz, as the SDG writes them: "2",
// "1.5", "-0.25".
std::string millionthsText(std::int64_t millionths)
{
    // Negated as unsigned: the lowest 64-bit value has no positive counterpart, and negating it
    // signed would overflow.
    const std::uint64_t magnitude = millionths < 0 ? -static_cast<std::uint64_t>(millionths)
                                                   : static_cast<std::uint64_t>(millionths);
    std::string text = (millionths < 0 ? "-" : "") + std::to_string(magnitude / 1'000'000);
    // Adding a million keeps the leading zeros of the fraction: 1,050,000 leaves 50,000, written
    // as "1050000", cut to "050000" and trimmed to "05", which gives "1.05".
    std::string fraction = std::to_string(1'000'000 + magnitude % 1'000'000).substr(1);
    // With nothing but zeros the search returns npos, which wraps to 0 when one is added, so the
    // whole fraction goes and no point is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return fraction.empty() ? text : text + "." + fraction;
}

// A query of the dialect's, which takes nothing.
ScpiCommandTable::Run answering(std::function<std::string(ScpiSession&)> answer)
{
    return [answer = std::move(answer)](ScpiSession& session, const ScpiUnit& unit) {
        if (session.parameterCount(unit, 0, 0)) {
            session.answer(answer(session));
        }
    };
}

// A query that tells what the line holds, asked of it first.
ScpiCommandTable::Run answeringFromTheLine(std::function<std::string(ScpiSession&)> answer)
{
    return [answer = std::move(answer)](ScpiSession& session, const ScpiUnit& unit) {
        const auto ask = [&session] {
            session.instrument().target().readBack(session.pendingOperation());
        };
        // The parameter count is checked first, so a malformed query never asks anything of the
        // line. The text is composed only when afterTheLine() returns true; on false this call
        // answers nothing.
        if (session.parameterCount(unit, 0, 0) && session.afterTheLine(ask)) {
            session.answer(answer(session));
        }
    };
}

} // namespace

const SdgDialect::KeptValue* SdgDialect::keptValue(std::string_view key)
{
    // Static, because callers get pointers into it. A row with a channel setting can go on the
    // line where the target has that setting; the phase has none and is only told back.
    static const std::array<KeptValue, 3> kept{{
        {"AMP", &Wave::amplitude, {"VPP", "V"}, ScpiChannelSetting::Amplitude},
        {"OFST", &Wave::offset, {"V"}, ScpiChannelSetting::Offset},
        {"PHSE", &Wave::phase, {}, std::nullopt},
    }};
    const auto found = std::find_if(kept.begin(), kept.end(), [key](const KeptValue& row) {
        return isScpiMnemonic(key, row.key);
    });
    return found == kept.end() ? nullptr : &*found;
}

// The handlers capture this, so the table is tied to this object's address and must not be used
// after it is gone.
SdgDialect::SdgDialect()
    : m_commands(
          {
              {"IDN-SGLT-PRI", true, answering([](ScpiSession&) { return std::string(kIdentity); }),
               true},
              {"C[1]:BSWV", false,
               [this](ScpiSession& session, const ScpiUnit& unit) { basicWave(session, unit); }},
              {"C[1]:BSWV", true, answeringFromTheLine([this](ScpiSession& session) {
                   return basicWaveAnswer(session);
               })},
              {"C[1]:OUTP", false,
               [this](ScpiSession& session, const ScpiUnit& unit) { output(session, unit); }},
              {"C[1]:OUTP", true, answeringFromTheLine([this](ScpiSession& session) {
                   return outputAnswer(session);
               })},
          },
          "the synthesizer has channel 1 alone")
{
}

void SdgDialect::basicWave(ScpiSession& session, const ScpiUnit& unit)
{
    const std::vector<std::string>& items = unit.parameters;
    // An odd count means a name without its value: FRQ,1000,AMP has three items and is refused
    // whole, its valid frequency included.
    if (items.empty() || items.size() % 2 != 0) {
        session.report({ScpiCode::kMissingParameter, "BSWV takes pairs of a name and a value"});
        return;
    }
    // Every pair is read before any is kept or sent: a refused one keeps
    // and sends none. What goes on the line goes in the pairs' order.
    Wave next = m_wave;
    std::vector<LineSet> sets;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        if (!readPair(session, items[i], items[i + 1], next, sets)) {
            return;
        }
    }
    // Stored before sending, so a failure the target reports later through its callback does not
    // take the kept values back.
    m_wave = next;
    ScpiTarget& target = session.instrument().target();
    // Each value sent takes a pending operation of its own, as the target calls each callback
    // exactly once.
    for (const LineSet& set : sets) {
        if (set.channel) {
            target.setChannel(*set.channel, set.value, session.pendingOperation());
            continue;
        }
        // As a frequency of SCPI's: it ends a sweep now.
        if (target.sweeping()) {
            target.stopSweep();
        }
        target.setFrequencyMicrohertz(set.value, session.pendingOperation());
    }
}

bool SdgDialect::readPair(ScpiSession& session, const std::string& key, const std::string& value,
                          Wave& next, std::vector<LineSet>& sets) const
{
    // The target is only asked for its ranges and resolution here; sending is left to basicWave(),
    // which may still meet a bad pair further on.
    ScpiTarget& target = session.instrument().target();
    if (isScpiMnemonic(key, "WVTP")) {
        if (!isScpiMnemonic(value, "SINE")) {
            session.report(
                {ScpiCode::kIllegalParameterValue, "the synthesizer makes a sine alone"});
            return false;
        }
        // A line without a waveform setting accepts SINE and gets nothing sent for it.
        if (target.channelRange(ScpiChannelSetting::Waveform)) {
            sets.push_back({ScpiChannelSetting::Waveform, 0});
        }
        return true;
    }
    if (isScpiMnemonic(key, "FRQ")) {
        // Read at the line's resolution: rounded once, to what it sets.
        const ScpiNumeric microhertz =
            readScpiFrequency(value, target.frequencyResolutionPowerOfTen());
        if (const auto* error = std::get_if<ScpiError>(&microhertz)) {
            session.report(*error);
            return false;
        }
        const auto* number = std::get_if<std::int64_t>(&microhertz);
        // A result that is neither an error nor a number is refused as well.
        if (!number) {
            session.report({ScpiCode::kIllegalParameterValue, "FRQ takes a number"});
            return false;
        }
        // The range comes in whole hertz and is scaled up rather than the value divided down: with
        // a highest of 1000 Hz, 1,000,000,001 micro-hertz is refused, where a division would cut
        // it to 1000 and let it pass.
        const auto [lowest, highest] = target.frequencyRange();
        if (*number < lowest * kMicrohertzPerHertz || *number > highest * kMicrohertzPerHertz) {
            session.report({ScpiCode::kDataOutOfRange});
            return false;
        }
        // No channel marks the value as a frequency. It is not put in the kept wave, since the
        // answer takes the frequency from the target.
        sets.push_back({std::nullopt, *number});
        return true;
    }
    if (const KeptValue* kept = keptValue(key)) {
        return readKeptValue(session, *kept, value, next, sets);
    }
    session.report({ScpiCode::kParameterNotAllowed, upperCase(key)});
    return false;
}

bool SdgDialect::readKeptValue(ScpiSession& session, const KeptValue& kept,
                               const std::string& value, Wave& next,
                               std::vector<LineSet>& sets) const
{
    const auto number = readScpiDecimalText(value, kept.units);
    if (!number) {
        session.report(
            {ScpiCode::kIllegalParameterValue, std::string(kept.key) + " takes a number"});
        return false;
    }
    // Written before the range check, which is harmless: when this returns false, basicWave()
    // drops next without storing it.
    next.*(kept.field) = *number;
    const std::optional<ScpiChannelRange> range =
        kept.channel ? session.instrument().target().channelRange(*kept.channel) : std::nullopt;
    if (!range) {
        return true; // kept to be told back, as the line has no such setting
    }
    // The kept text stays as decimal volts, while the range and the line use whole micro-volts. A
    // text that gives no number here is reported as out of range too.
    const ScpiNumeric microvolts = readScpiNumeric(*number, ScpiQuantity::Microvolts);
    const auto* onTheChannel = std::get_if<std::int64_t>(&microvolts);
    if (!onTheChannel || *onTheChannel < range->lowest || *onTheChannel > range->highest) {
        session.report({ScpiCode::kDataOutOfRange});
        return false;
    }
    sets.push_back({kept.channel, *onTheChannel});
    return true;
}

void SdgDialect::output(ScpiSession& session, const ScpiUnit& unit)
{
    const std::vector<std::string>& items = unit.parameters;
    Wave next = m_wave;
    // OUTP without items is refused, as the loop below would otherwise accept it and change
    // nothing.
    bool understood = !items.empty();
    for (std::size_t i = 0; understood && i < items.size(); ++i) {
        if (isScpiMnemonic(items[i], "ON") || isScpiMnemonic(items[i], "OFF")) {
            // Later items win: ON,OFF leaves the output off, and a single value is sent for it.
            next.outputOn = isScpiMnemonic(items[i], "ON");
        } else if (isScpiMnemonic(items[i], "LOAD") && i + 1 < items.size() &&
                   (items[i + 1] == "50" || isScpiMnemonic(items[i + 1], "HZ"))) {
            // The increment consumes the load's value along with its name: in ON,LOAD,50 the item
            // 50 is never read as one of its own. LOAD at the end has no value to take and is
            // refused.
            next.load = items[++i] == "50" ? "50" : "HZ";
        } else {
            understood = false;
        }
    }
    if (!understood) {
        session.report({ScpiCode::kIllegalParameterValue, "OUTP takes ON, OFF and LOAD,50|HZ"});
        return;
    }
    // LOAD alone must not send the output state: the kept one may differ from what the generator
    // holds, and sending it could switch the output unasked.
    const bool switched = std::any_of(items.begin(), items.end(), [](const std::string& item) {
        return isScpiMnemonic(item, "ON") || isScpiMnemonic(item, "OFF");
    });
    m_wave = next;
    ScpiTarget& target = session.instrument().target();
    // The load is never sent, whatever the target; it is kept for the answer.
    if (switched && target.channelRange(ScpiChannelSetting::Output)) {
        target.setChannel(ScpiChannelSetting::Output, next.outputOn ? 1 : 0,
                          session.pendingOperation());
    }
}

std::string SdgDialect::basicWaveAnswer(ScpiSession& session) const
{
    const ScpiTarget& target = session.instrument().target();
    // What the generator holds where it has told it, else what was kept.
    const auto told = [&](std::string_view key) {
        // Dereferenced without a check, so told() may be called only with names that are in the
        // table of keptValue().
        const KeptValue& kept = *keptValue(key);
        const auto held = kept.channel ? target.channelValue(*kept.channel) : std::nullopt;
        return held ? millionthsText(*held) : m_wave.*(kept.field);
    };
    // With 1,000,500,000 micro-hertz on the line, no channel values held and the initial wave,
    // this gives C1:BSWV WVTP,SINE,FRQ,1000.5HZ,AMP,4V,OFST,0V,PHSE,0.
    return "C1:BSWV WVTP,SINE,FRQ," + millionthsText(target.frequencyMicrohertz()) + "HZ,AMP," +
           told("AMP") + "V,OFST," + told("OFST") + "V,PHSE," + m_wave.phase;
}

std::string SdgDialect::outputAnswer(ScpiSession& session) const
{
    const auto held = session.instrument().target().channelValue(ScpiChannelSetting::Output);
    // A held value of 0 is a real answer and means off; only a missing one falls back to the kept
    // state.
    const bool on = held ? *held != 0 : m_wave.outputOn;
    return std::string("C1:OUTP ") + (on ? "ON" : "OFF") + ",LOAD," + m_wave.load;
}

#include "SdgDialect.h"

#include "ScpiParameter.h"
#include "ScpiSession.h"
#include "ScpiTarget.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// The values BSWV keeps beside the frequency, and the units they may be
// written with.
struct KeptValue
{
    std::string_view key;
    std::string SdgDialect::Wave::*field;
    std::vector<std::string_view> units;
};

const KeptValue* keptValue(std::string_view key)
{
    static const std::array<KeptValue, 3> kept{{
        {"AMP", &SdgDialect::Wave::amplitude, {"VPP", "V"}},
        {"OFST", &SdgDialect::Wave::offset, {"V"}},
        {"PHSE", &SdgDialect::Wave::phase, {}},
    }};
    const auto found = std::find_if(kept.begin(), kept.end(), [key](const KeptValue& row) {
        return isScpiMnemonic(key, row.key);
    });
    return found == kept.end() ? nullptr : &*found;
}

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), scpiUpper);
    return upper;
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

} // namespace

SdgDialect::SdgDialect()
    : m_commands(
          {
              {"IDN-SGLT-PRI", true, answering([](ScpiSession&) { return std::string(kIdentity); }),
               true},
              {"C[1]:BSWV", false,
               [this](ScpiSession& session, const ScpiUnit& unit) { basicWave(session, unit); }},
              {"C[1]:BSWV", true,
               answering([this](ScpiSession& session) { return basicWaveAnswer(session); })},
              {"C[1]:OUTP", false,
               [this](ScpiSession& session, const ScpiUnit& unit) { output(session, unit); }},
              {"C[1]:OUTP", true, answering([this](ScpiSession&) { return outputAnswer(); })},
          },
          "the synthesizer has channel 1 alone")
{
}

void SdgDialect::basicWave(ScpiSession& session, const ScpiUnit& unit)
{
    const std::vector<std::string>& items = unit.parameters;
    if (items.empty() || items.size() % 2 != 0) {
        session.report({ScpiCode::kMissingParameter, "BSWV takes pairs of a name and a value"});
        return;
    }
    // Every pair is read before any is kept: a refused one keeps none.
    Wave next = m_wave;
    std::optional<std::int64_t> frequencyHz;
    ScpiTarget& target = session.instrument().target();
    for (std::size_t i = 0; i < items.size(); i += 2) {
        const std::string& key = items[i];
        const std::string& value = items[i + 1];
        if (isScpiMnemonic(key, "WVTP")) {
            if (!isScpiMnemonic(value, "SINE")) {
                session.report(
                    {ScpiCode::kIllegalParameterValue, "the synthesizer makes a sine alone"});
                return;
            }
        } else if (isScpiMnemonic(key, "FRQ")) {
            const ScpiNumeric hertz = readScpiNumeric(value, ScpiQuantity::Hertz);
            if (const auto* error = std::get_if<ScpiError>(&hertz)) {
                session.report(*error);
                return;
            }
            const auto* number = std::get_if<std::int64_t>(&hertz);
            const auto [lowest, highest] = target.frequencyRange();
            if (!number) {
                session.report({ScpiCode::kIllegalParameterValue, "FRQ takes a number"});
                return;
            }
            if (*number < lowest || *number > highest) {
                session.report({ScpiCode::kDataOutOfRange});
                return;
            }
            frequencyHz = *number;
        } else if (const KeptValue* kept = keptValue(key)) {
            const auto number = readScpiDecimalText(value, kept->units);
            if (!number) {
                session.report(
                    {ScpiCode::kIllegalParameterValue, std::string(kept->key) + " takes a number"});
                return;
            }
            next.*(kept->field) = *number;
        } else {
            session.report({ScpiCode::kParameterNotAllowed, upperCase(key)});
            return;
        }
    }
    m_wave = next;
    if (frequencyHz) {
        // As a frequency of SCPI's: it ends a sweep now.
        if (target.sweeping()) {
            target.stopSweep();
        }
        target.setFrequency(*frequencyHz, session.pendingOperation());
    }
}

void SdgDialect::output(ScpiSession& session, const ScpiUnit& unit)
{
    const std::vector<std::string>& items = unit.parameters;
    Wave next = m_wave;
    bool understood = !items.empty();
    for (std::size_t i = 0; understood && i < items.size(); ++i) {
        if (isScpiMnemonic(items[i], "ON") || isScpiMnemonic(items[i], "OFF")) {
            next.outputOn = isScpiMnemonic(items[i], "ON");
        } else if (isScpiMnemonic(items[i], "LOAD") && i + 1 < items.size() &&
                   (items[i + 1] == "50" || isScpiMnemonic(items[i + 1], "HZ"))) {
            next.load = items[++i] == "50" ? "50" : "HZ";
        } else {
            understood = false;
        }
    }
    if (!understood) {
        session.report({ScpiCode::kIllegalParameterValue, "OUTP takes ON, OFF and LOAD,50|HZ"});
        return;
    }
    m_wave = next;
}

std::string SdgDialect::basicWaveAnswer(ScpiSession& session) const
{
    return "C1:BSWV WVTP,SINE,FRQ," + std::to_string(session.instrument().target().frequency()) +
           "HZ,AMP," + m_wave.amplitude + "V,OFST," + m_wave.offset + "V,PHSE," + m_wave.phase;
}

std::string SdgDialect::outputAnswer() const
{
    return std::string("C1:OUTP ") + (m_wave.outputOn ? "ON" : "OFF") + ",LOAD," + m_wave.load;
}

// The instrument's settings of one number: each one's range and *RST value
// in one row, read by both "<header> MIN|MAX|DEF" and "<header>? MIN|MAX|DEF".
#include "ScpiSession.h"
#include "ScpiTarget.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int64_t kMicrohertzPerHertz = 1'000'000;
// One hour is 3,600,000,000 µs, more than a signed 32-bit integer holds, hence the 64-bit type.
constexpr std::int64_t kLongestDwellUs = std::chrono::microseconds(std::chrono::hours(1)).count();

// The width in hertz whichever way the sweep runs: from 500 down to 200 gives 300, as from 200 up
// to 500.
std::int64_t sweepSpan(const SweepSettings& sweep)
{
    return std::abs(sweep.stopHz - sweep.startHz);
}

// No point count is stored anywhere: it is derived from start, stop and step on each call, so
// changing one of those changes the answer to SWEep:POINts? too.
std::int64_t pointsOf(const SweepSettings& sweep)
{
    return SweepPlan(sweep.startHz, sweep.stopHz, sweep.stepHz).count();
}

// As formatNr3(), the zeros a fine unit adds left off: 7,074,000 Hz in
// micro-hertz is told as in hertz.
std::string formatNr3Trimmed(std::int64_t value, int powerOfTen)
{
    while (value != 0 && value % 10 == 0) {
        value /= 10;
        ++powerOfTen;
    }
    return formatNr3(value, powerOfTen);
}

std::string formatted(std::int64_t value, ScpiQuantity quantity)
{
    switch (quantity) {
    case ScpiQuantity::Hertz:
        return formatNr3(value);
    case ScpiQuantity::Microhertz:
        return formatNr3Trimmed(value, -6);
    case ScpiQuantity::Microseconds:
    case ScpiQuantity::Microvolts:
        return formatNr3(value, -6);
    case ScpiQuantity::Count:
        break;
    }
    return std::to_string(value);
}

} // namespace

const std::vector<ScpiSession::Setting>& ScpiSession::settings()
{
    using Session = ScpiSession;
    static const ScpiInstrument::Settings reset{};
    // A frequency anywhere on the dial the setup allows, and a step from
    // 1 Hz to the dial's width.
    static constexpr auto onTheDial = [](Session& s, std::int64_t byDefault) -> Limits {
        const auto [lowest, highest] = s.m_target.frequencyRange();
        return {lowest, highest, byDefault};
    };
    static constexpr auto stepOnTheDial = [](Session& s, std::int64_t byDefault) -> Limits {
        const auto [lowest, highest] = s.m_target.frequencyRange();
        return {1, highest - lowest, byDefault};
    };
    // A generator's channel setting within the range the line gives it;
    // its default the one asked for, where the range allows it.
    static constexpr auto onTheChannel = [](Session& s, ScpiChannelSetting setting,
                                            std::int64_t byDefault) -> Limits {
        const ScpiChannelRange range =
            s.m_target.channelRange(setting).value_or(ScpiChannelRange{});
        return {range.lowest, range.highest, std::clamp(byDefault, range.lowest, range.highest)};
    };
    static constexpr auto putOnTheChannel = [](Session& s, ScpiChannelSetting setting,
                                               std::int64_t value) {
        s.m_target.setChannel(setting, value, s.m_instrument.pendingOperation(s.m_failures));
    };
    static const std::vector<Setting> table = {
        // In micro-hertz, read at the line's resolution.
        {"[SOURce[1]:]FREQuency[:CW|:FIXed]", ScpiQuantity::Microhertz,
         // *RST sends nothing to the synthesizer: the frequency has no
         // value of its own there, and DEFault is the dial's lowest.
         [](Session& s) {
             const Limits hertz = onTheDial(s, s.m_target.frequencyRange().first);
             return Limits{hertz.lowest * kMicrohertzPerHertz, hertz.highest * kMicrohertzPerHertz,
                           hertz.byDefault * kMicrohertzPerHertz};
         },
         [](Session& s) { return s.m_target.frequencyMicrohertz(); },
         [](Session& s, std::int64_t microhertz) {
             // A frequency ends a sweep now, as the sweep's next step would
             // see: what follows in the message sees it ended.
             if (s.m_target.sweeping()) {
                 s.m_target.stopSweep();
             }
             s.m_target.setFrequencyMicrohertz(microhertz,
                                               s.m_instrument.pendingOperation(s.m_failures));
         },
         true},
        {"[SOURce[1]:]FREQuency:STEP[:INCRement]", ScpiQuantity::Hertz,
         [](Session& s) { return stepOnTheDial(s, reset.stepHz); },
         [](Session& s) { return s.m_instrument.settings().stepHz; },
         [](Session& s, std::int64_t hertz) { s.m_instrument.settings().stepHz = hertz; }},
        {"[SOURce[1]:]FREQuency:STARt", ScpiQuantity::Hertz,
         [](Session& s) { return onTheDial(s, reset.sweep.startHz); },
         [](Session& s) { return s.m_instrument.settings().sweep.startHz; },
         [](Session& s, std::int64_t hertz) { s.m_instrument.settings().sweep.startHz = hertz; }},
        {"[SOURce[1]:]FREQuency:STOP", ScpiQuantity::Hertz,
         [](Session& s) { return onTheDial(s, reset.sweep.stopHz); },
         [](Session& s) { return s.m_instrument.settings().sweep.stopHz; },
         [](Session& s, std::int64_t hertz) { s.m_instrument.settings().sweep.stopHz = hertz; }},
        {"[SOURce[1]:]SWEep[:FREQuency]:STEP", ScpiQuantity::Hertz,
         [](Session& s) { return stepOnTheDial(s, reset.sweep.stepHz); },
         [](Session& s) { return s.m_instrument.settings().sweep.stepHz; },
         [](Session& s, std::int64_t hertz) { s.m_instrument.settings().sweep.stepHz = hertz; }},
        {"[SOURce[1]:]SWEep:POINts", ScpiQuantity::Count,
         // Two points at least, one a hertz at most; none fit a sweep whose
         // ends are one.
         [](Session& s) -> Limits {
             return {2, sweepSpan(s.m_instrument.settings().sweep) + 1, pointsOf(reset.sweep)};
         },
         [](Session& s) { return pointsOf(s.m_instrument.settings().sweep); },
         // The points set the step that spreads them evenly from start to
         // stop, to the nearest hertz.
         [](Session& s, std::int64_t points) {
             SweepSettings& sweep = s.m_instrument.settings().sweep;
             sweep.stepHz =
                 std::max<std::int64_t>(1, (sweepSpan(sweep) + (points - 1) / 2) / (points - 1));
         }},
        {"[SOURce[1]:]SWEep:DWELl", ScpiQuantity::Microseconds,
         [](Session&) -> Limits {
             return {0, kLongestDwellUs, reset.sweep.dwell.count()};
         },
         [](Session& s) { return s.m_instrument.settings().sweep.dwell.count(); },
         [](Session& s, std::int64_t microseconds) {
             s.m_instrument.settings().sweep.dwell = std::chrono::microseconds(microseconds);
         }},
        // Asked for, the device's own value is told, never this
        // instrument's memory of what was sent.
        {"[SOURce[1]:]VOLTage[:LEVel][:IMMediate][:AMPLitude]", ScpiQuantity::Microvolts,
         [](Session& s) { return onTheChannel(s, ScpiChannelSetting::Amplitude, 1'000'000); },
         [](Session& s) {
             return s.m_target.channelValue(ScpiChannelSetting::Amplitude).value_or(0);
         },
         [](Session& s, std::int64_t microvolts) {
             putOnTheChannel(s, ScpiChannelSetting::Amplitude, microvolts);
         },
         false, ScpiChannelSetting::Amplitude},
        {"[SOURce[1]:]VOLTage[:LEVel][:IMMediate]:OFFSet", ScpiQuantity::Microvolts,
         [](Session& s) { return onTheChannel(s, ScpiChannelSetting::Offset, 0); },
         [](Session& s) { return s.m_target.channelValue(ScpiChannelSetting::Offset).value_or(0); },
         [](Session& s, std::int64_t microvolts) {
             putOnTheChannel(s, ScpiChannelSetting::Offset, microvolts);
         },
         false, ScpiChannelSetting::Offset},
    };
    return table;
}

ScpiNumeric ScpiSession::settingNumber(const Setting& setting, const std::string& text) const
{
    return setting.quantity == ScpiQuantity::Microhertz
               ? readScpiFrequency(text, m_target.frequencyResolutionPowerOfTen())
               : readScpiNumeric(text, setting.quantity);
}

std::optional<std::int64_t> ScpiSession::settingParameter(const Setting& setting,
                                                          const std::string& text)
{
    const ScpiNumeric value = settingNumber(setting, text);
    if (const auto* error = std::get_if<ScpiError>(&value)) {
        report(*error);
        return std::nullopt;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return *number;
    }
    const Limits limits = setting.limits(*this);
    switch (std::get<ScpiKeyword>(value)) {
    case ScpiKeyword::Minimum:
        return limits.lowest;
    case ScpiKeyword::Maximum:
        return limits.highest;
    case ScpiKeyword::Default:
        return limits.byDefault;
    case ScpiKeyword::Up:
    case ScpiKeyword::Down:
        if (setting.stepsUpAndDown) {
            const std::int64_t step = m_instrument.settings().stepHz * kMicrohertzPerHertz;
            return setting.value(*this) +
                   (std::get<ScpiKeyword>(value) == ScpiKeyword::Up ? step : -step);
        }
        break;
    }
    report({ScpiCode::kIllegalParameterValue});
    return std::nullopt;
}

bool ScpiSession::lineHas(const Setting& setting)
{
    if (setting.channel && !m_target.channelRange(*setting.channel)) {
        report({ScpiCode::kUndefinedHeader});
        return false;
    }
    return true;
}

void ScpiSession::changeSetting(const Setting& setting, const ScpiUnit& unit)
{
    if (!lineHas(setting) || !parameterCount(unit, 1, 1)) {
        return;
    }
    const auto value = settingParameter(setting, unit.parameters[0]);
    if (!value) {
        return;
    }
    const Limits limits = setting.limits(*this);
    if (*value < limits.lowest || *value > limits.highest) {
        report({ScpiCode::kDataOutOfRange});
        return;
    }
    setting.change(*this, *value);
}

void ScpiSession::querySetting(const Setting& setting, const ScpiUnit& unit)
{
    if (!lineHas(setting) || !parameterCount(unit, 0, 1)) {
        return;
    }
    if (unit.parameters.empty() && setting.channel && !m_target.channelValue(*setting.channel)) {
        answerUnknown();
        return;
    }
    if (unit.parameters.empty()) {
        answer(formatted(setting.value(*this), setting.quantity));
        return;
    }
    // Only MIN, MAX and DEF ask for a value: "FREQ? 5" or "FREQ? UP" asks
    // nothing.
    const ScpiNumeric asked = settingNumber(setting, unit.parameters[0]);
    const auto* keyword = std::get_if<ScpiKeyword>(&asked);
    if (const auto* error = std::get_if<ScpiError>(&asked)) {
        report(*error);
    } else if (!keyword || *keyword == ScpiKeyword::Up || *keyword == ScpiKeyword::Down) {
        report({ScpiCode::kIllegalParameterValue});
    } else {
        const Limits limits = setting.limits(*this);
        const std::int64_t value = *keyword == ScpiKeyword::Minimum   ? limits.lowest
                                   : *keyword == ScpiKeyword::Maximum ? limits.highest
                                                                      : limits.byDefault;
        answer(formatted(value, setting.quantity));
    }
}

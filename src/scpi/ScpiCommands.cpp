// The instrument's commands: the table a header is looked up in, and what
// each command does.
#include "ScpiParameter.h"
#include "ScpiSession.h"
#include "ScpiTarget.h"

#include <algorithm>

namespace {

constexpr std::chrono::microseconds kLongestDwell = std::chrono::hours(1);

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace

const std::vector<std::pair<ScpiPattern, ScpiSession::Command>>& ScpiSession::commands()
{
    static const std::vector<std::pair<ScpiPattern, Command>> table = [] {
        const Command rows[] = {
            {"*IDN", true, &ScpiSession::identify},
            {"*RST", false, &ScpiSession::reset},
            {"*CLS", false, &ScpiSession::clearStatus},
            {"*ESE", false, &ScpiSession::setEventEnable},
            {"*ESE", true, &ScpiSession::eventEnable},
            {"*ESR", true, &ScpiSession::eventStatus},
            {"*OPC", false, &ScpiSession::operationComplete},
            {"*OPC", true, &ScpiSession::operationCompleteQuery},
            {"*SRE", false, &ScpiSession::setServiceEnable},
            {"*SRE", true, &ScpiSession::serviceEnable},
            {"*STB", true, &ScpiSession::statusByte},
            {"*TST", true, &ScpiSession::selfTest},
            {"*WAI", false, &ScpiSession::waitToContinue},
            {"[SOURce[1]:]FREQuency[:CW|:FIXed]", false, &ScpiSession::frequencyCommand},
            {"[SOURce[1]:]FREQuency[:CW|:FIXed]", true, &ScpiSession::frequencyQuery},
            {"[SOURce[1]:]FREQuency:STEP[:INCRement]", false, &ScpiSession::stepCommand},
            {"[SOURce[1]:]FREQuency:STEP[:INCRement]", true, &ScpiSession::stepQuery},
            {"[SOURce[1]:]FREQuency:STARt", false, &ScpiSession::startCommand},
            {"[SOURce[1]:]FREQuency:STARt", true, &ScpiSession::startQuery},
            {"[SOURce[1]:]FREQuency:STOP", false, &ScpiSession::stopCommand},
            {"[SOURce[1]:]FREQuency:STOP", true, &ScpiSession::stopQuery},
            {"[SOURce[1]:]FREQuency:MODE", false, &ScpiSession::modeCommand},
            {"[SOURce[1]:]FREQuency:MODE", true, &ScpiSession::modeQuery},
            {"[SOURce[1]:]SWEep[:FREQuency]:STEP", false, &ScpiSession::sweepStepCommand},
            {"[SOURce[1]:]SWEep[:FREQuency]:STEP", true, &ScpiSession::sweepStepQuery},
            {"[SOURce[1]:]SWEep:POINts", false, &ScpiSession::pointsCommand},
            {"[SOURce[1]:]SWEep:POINts", true, &ScpiSession::pointsQuery},
            {"[SOURce[1]:]SWEep:DWELl", false, &ScpiSession::dwellCommand},
            {"[SOURce[1]:]SWEep:DWELl", true, &ScpiSession::dwellQuery},
            {"INITiate[:IMMediate]", false, &ScpiSession::initiate},
            {"INITiate:CONTinuous", false, &ScpiSession::continuousCommand},
            {"INITiate:CONTinuous", true, &ScpiSession::continuousQuery},
            {"ABORt", false, &ScpiSession::abort},
            {"OUTPut[1][:STATe]", false, &ScpiSession::outputCommand},
            {"OUTPut[1][:STATe]", true, &ScpiSession::outputQuery},
            {"SYSTem:ERRor[:NEXT]", true, &ScpiSession::nextError},
            {"SYSTem:ERRor:COUNt", true, &ScpiSession::errorCount},
            {"SYSTem:VERSion", true, &ScpiSession::version},
        };
        std::vector<std::pair<ScpiPattern, Command>> built;
        for (const Command& row : rows) {
            built.emplace_back(ScpiPattern(row.pattern), row);
        }
        return built;
    }();
    return table;
}

// Common commands.

void ScpiSession::identify(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(m_instrument.identity());
    }
}

void ScpiSession::reset(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 0)) {
        return;
    }
    if (m_target.sweeping()) {
        m_target.stopSweep();
    }
    m_instrument.settings() = ScpiInstrument::Settings{};
    m_instrument.disarmOperationComplete();
}

void ScpiSession::clearStatus(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        m_instrument.status().clear();
        m_instrument.disarmOperationComplete();
    }
}

bool ScpiSession::setMask(const ScpiUnit& unit, std::uint8_t& mask)
{
    if (!parameterCount(unit, 1, 1)) {
        return false;
    }
    const ScpiNumeric value = readScpiNumeric(unit.parameters[0], ScpiQuantity::Count);
    if (const auto* error = std::get_if<ScpiError>(&value)) {
        report(*error);
    } else if (!std::holds_alternative<std::int64_t>(value)) {
        report({ScpiCode::kIllegalParameterValue});
    } else if (std::get<std::int64_t>(value) < 0 || std::get<std::int64_t>(value) > 255) {
        report({ScpiCode::kDataOutOfRange});
    } else {
        mask = static_cast<std::uint8_t>(std::get<std::int64_t>(value));
        return true;
    }
    return false;
}

void ScpiSession::setEventEnable(const ScpiUnit& unit)
{
    setMask(unit, m_instrument.status().eventEnable);
}

void ScpiSession::eventEnable(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(number(m_instrument.status().eventEnable));
    }
}

void ScpiSession::eventStatus(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(number(m_instrument.status().takeEvents()));
    }
}

void ScpiSession::setServiceEnable(const ScpiUnit& unit)
{
    std::uint8_t mask = 0;
    if (setMask(unit, mask)) {
        // Bit 6 is the summary itself and cannot be enabled.
        m_instrument.status().serviceEnable = mask & ~ScpiStatus::kServiceRequest;
    }
}

void ScpiSession::serviceEnable(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(number(m_instrument.status().serviceEnable));
    }
}

void ScpiSession::statusByte(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(number(m_instrument.status().statusByte()));
    }
}

void ScpiSession::selfTest(const ScpiUnit& unit)
{
    // Nothing to test without a return channel from the synthesizer.
    if (parameterCount(unit, 0, 0)) {
        answer("0");
    }
}

void ScpiSession::operationComplete(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        m_instrument.armOperationComplete();
    }
}

void ScpiSession::operationCompleteQuery(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 0)) {
        return;
    }
    waitUntilIdle();
    if (!m_waiting) {
        // The truth of the line, not just the end of the wait.
        const bool failed = *m_failures != m_failuresSeen;
        m_failuresSeen = *m_failures;
        answer(failed ? "0" : "1");
    }
}

void ScpiSession::waitToContinue(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        waitUntilIdle();
    }
}

// The frequency.

bool ScpiSession::inRange(std::int64_t hertz)
{
    const auto [lowest, highest] = m_target.frequencyRange();
    if (hertz < lowest || hertz > highest) {
        report({ScpiCode::kDataOutOfRange});
        return false;
    }
    return true;
}

std::optional<std::int64_t> ScpiSession::frequencyParameter(const std::string& text,
                                                            std::int64_t defaultHz,
                                                            std::optional<std::int64_t> upDownFrom)
{
    const ScpiNumeric value = readScpiNumeric(text, ScpiQuantity::Hertz);
    if (const auto* error = std::get_if<ScpiError>(&value)) {
        report(*error);
        return std::nullopt;
    }
    if (const auto* hertz = std::get_if<std::int64_t>(&value)) {
        return *hertz;
    }
    const auto [lowest, highest] = m_target.frequencyRange();
    switch (std::get<ScpiKeyword>(value)) {
    case ScpiKeyword::Minimum:
        return lowest;
    case ScpiKeyword::Maximum:
        return highest;
    case ScpiKeyword::Default:
        return defaultHz;
    case ScpiKeyword::Up:
        if (upDownFrom) {
            return *upDownFrom + m_instrument.settings().stepHz;
        }
        break;
    case ScpiKeyword::Down:
        if (upDownFrom) {
            return *upDownFrom - m_instrument.settings().stepHz;
        }
        break;
    }
    report({ScpiCode::kIllegalParameterValue});
    return std::nullopt;
}

void ScpiSession::setFrequency(std::int64_t hertz)
{
    if (inRange(hertz)) {
        m_target.setFrequency(hertz, m_instrument.pendingOperation(m_failures));
    }
}

void ScpiSession::frequencyCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const std::int64_t lowest = m_target.frequencyRange().first;
    if (const auto hertz = frequencyParameter(unit.parameters[0], lowest, m_target.frequency())) {
        setFrequency(*hertz);
    }
}

void ScpiSession::frequencyQuery(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 1)) {
        return;
    }
    if (unit.parameters.empty()) {
        answer(formatNr3(m_target.frequency()));
        return;
    }
    const std::int64_t lowest = m_target.frequencyRange().first;
    if (const auto hertz = frequencyParameter(unit.parameters[0], lowest, std::nullopt)) {
        // Only the keywords ask for a value: "FREQ? 5" asks nothing.
        if (readScpiNumeric(unit.parameters[0], ScpiQuantity::Hertz).index() == 1) {
            answer(formatNr3(*hertz));
        } else {
            report({ScpiCode::kIllegalParameterValue});
        }
    }
}

void ScpiSession::setHertz(const ScpiUnit& unit, std::int64_t defaultHz, HertzKind kind,
                           std::int64_t& setting)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const auto hertz = frequencyParameter(unit.parameters[0], defaultHz, std::nullopt);
    if (!hertz) {
        return;
    }
    const auto [lowest, highest] = m_target.frequencyRange();
    const bool fits = kind == HertzKind::Step ? *hertz >= 1 && *hertz <= highest - lowest
                                              : *hertz >= lowest && *hertz <= highest;
    if (!fits) {
        report({ScpiCode::kDataOutOfRange});
        return;
    }
    setting = *hertz;
}

void ScpiSession::answerHertz(const ScpiUnit& unit, std::int64_t hertz)
{
    if (parameterCount(unit, 0, 0)) {
        answer(formatNr3(hertz));
    }
}

void ScpiSession::stepCommand(const ScpiUnit& unit)
{
    setHertz(unit, ScpiInstrument::Settings{}.stepHz, HertzKind::Step,
             m_instrument.settings().stepHz);
}

void ScpiSession::stepQuery(const ScpiUnit& unit)
{
    answerHertz(unit, m_instrument.settings().stepHz);
}

// The sweep.

void ScpiSession::startCommand(const ScpiUnit& unit)
{
    setHertz(unit, m_target.frequencyRange().first, HertzKind::Dial,
             m_instrument.settings().sweep.startHz);
}

void ScpiSession::startQuery(const ScpiUnit& unit)
{
    answerHertz(unit, m_instrument.settings().sweep.startHz);
}

void ScpiSession::stopCommand(const ScpiUnit& unit)
{
    setHertz(unit, m_target.frequencyRange().second, HertzKind::Dial,
             m_instrument.settings().sweep.stopHz);
}

void ScpiSession::stopQuery(const ScpiUnit& unit)
{
    answerHertz(unit, m_instrument.settings().sweep.stopHz);
}

void ScpiSession::modeCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const std::string& mode = unit.parameters[0];
    if (isScpiMnemonic(mode, "SWEep")) {
        m_instrument.settings().sweepMode = true;
    } else if (isScpiMnemonic(mode, "CW") || isScpiMnemonic(mode, "FIXed")) {
        m_instrument.settings().sweepMode = false;
        if (m_target.sweeping()) {
            m_target.stopSweep();
        }
    } else {
        report({ScpiCode::kIllegalParameterValue});
    }
}

void ScpiSession::modeQuery(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(m_instrument.settings().sweepMode ? "SWE" : "CW");
    }
}

void ScpiSession::sweepStepCommand(const ScpiUnit& unit)
{
    setHertz(unit, ScpiInstrument::Settings{}.sweep.stepHz, HertzKind::Step,
             m_instrument.settings().sweep.stepHz);
}

void ScpiSession::sweepStepQuery(const ScpiUnit& unit)
{
    answerHertz(unit, m_instrument.settings().sweep.stepHz);
}

void ScpiSession::pointsCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const ScpiNumeric value = readScpiNumeric(unit.parameters[0], ScpiQuantity::Count);
    if (const auto* error = std::get_if<ScpiError>(&value)) {
        report(*error);
        return;
    }
    const std::int64_t span =
        std::abs(m_instrument.settings().sweep.stopHz - m_instrument.settings().sweep.startHz);
    std::int64_t points = 0;
    if (const auto* count = std::get_if<std::int64_t>(&value)) {
        points = *count;
    } else if (std::get<ScpiKeyword>(value) == ScpiKeyword::Minimum) {
        points = 2;
    } else if (std::get<ScpiKeyword>(value) == ScpiKeyword::Maximum) {
        points = span + 1;
    } else {
        report({ScpiCode::kIllegalParameterValue});
        return;
    }
    if (points < 2 || points > span + 1) {
        report({ScpiCode::kDataOutOfRange});
        return;
    }
    // The step that spreads the points evenly from start to stop, to the
    // nearest hertz.
    m_instrument.settings().sweep.stepHz =
        std::max<std::int64_t>(1, (span + (points - 1) / 2) / (points - 1));
}

void ScpiSession::pointsQuery(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        const SweepSettings& sweep = m_instrument.settings().sweep;
        answer(number(SweepPlan(sweep.startHz, sweep.stopHz, sweep.stepHz).count()));
    }
}

void ScpiSession::dwellCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const ScpiNumeric value = readScpiNumeric(unit.parameters[0], ScpiQuantity::Microseconds);
    if (const auto* error = std::get_if<ScpiError>(&value)) {
        report(*error);
        return;
    }
    std::chrono::microseconds dwell{0};
    if (const auto* microseconds = std::get_if<std::int64_t>(&value)) {
        dwell = std::chrono::microseconds(*microseconds);
    } else if (std::get<ScpiKeyword>(value) == ScpiKeyword::Maximum) {
        dwell = kLongestDwell;
    } else if (std::get<ScpiKeyword>(value) == ScpiKeyword::Default) {
        dwell = ScpiInstrument::Settings{}.sweep.dwell;
    } else if (std::get<ScpiKeyword>(value) != ScpiKeyword::Minimum) {
        report({ScpiCode::kIllegalParameterValue});
        return;
    }
    if (dwell.count() < 0 || dwell > kLongestDwell) {
        report({ScpiCode::kDataOutOfRange});
        return;
    }
    m_instrument.settings().sweep.dwell = dwell;
}

void ScpiSession::dwellQuery(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(formatNr3(m_instrument.settings().sweep.dwell.count(), -6));
    }
}

void ScpiSession::startSweep(int repeat)
{
    SweepSettings settings = m_instrument.settings().sweep;
    settings.repeat = repeat;
    // A continuous sweep never completes by itself: *OPC? does not wait
    // for it, or a client could never be answered again.
    m_target.startSweep(settings, repeat == 0 ? m_instrument.continuousSweep(m_failures)
                                              : m_instrument.pendingOperation(m_failures));
}

void ScpiSession::initiate(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 0)) {
        return;
    }
    if (!m_instrument.settings().sweepMode) {
        report({ScpiCode::kSettingsConflict, "FREQuency:MODE is CW"});
    } else if (m_target.sweeping()) {
        report({ScpiCode::kInitIgnored});
    } else {
        startSweep(m_instrument.settings().continuous ? 0 : 1);
    }
}

void ScpiSession::continuousCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const auto on = readScpiBoolean(unit.parameters[0]);
    if (const auto* error = std::get_if<ScpiError>(&on)) {
        report(*error);
        return;
    }
    m_instrument.settings().continuous = std::get<bool>(on);
    if (m_instrument.settings().continuous && m_instrument.settings().sweepMode &&
        !m_target.sweeping()) {
        startSweep(0);
    } else if (!m_instrument.settings().continuous && m_target.sweeping()) {
        m_target.stopSweep();
    }
}

void ScpiSession::continuousQuery(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(m_instrument.settings().continuous ? "1" : "0");
    }
}

void ScpiSession::abort(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0) && m_target.sweeping()) {
        m_target.stopSweep();
    }
}

// What this synthesizer does not have.

void ScpiSession::outputCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const auto on = readScpiBoolean(unit.parameters[0]);
    if (const auto* error = std::get_if<ScpiError>(&on)) {
        report(*error);
    } else if (!std::get<bool>(on)) {
        report({ScpiCode::kHardwareMissing, "the synthesizer has no output switch"});
    }
}

void ScpiSession::outputQuery(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer("1");
    }
}

// The system.

void ScpiSession::nextError(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(m_instrument.status().nextError());
    }
}

void ScpiSession::errorCount(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer(number(static_cast<std::int64_t>(m_instrument.status().errorCount())));
    }
}

void ScpiSession::version(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        answer("1999.0");
    }
}

// The instrument's commands: the table a header is looked up in, and what
// each command that is more than a setting or a plain query does.
#include "ScpiParameter.h"
#include "ScpiSession.h"
#include "ScpiTarget.h"

// Three sources fill one table: session methods, plain getters, and the settings, which give a
// command row and a query row each. The table is built on the first call and shared by all
// sessions, so a row's action receives its session as an argument and must not capture one.
const ScpiCommandTable& ScpiSession::instrumentCommands()
{
    using Session = ScpiSession;
    using Run = void (Session::*)(const ScpiUnit&);
    // A query that takes nothing and answers what the getter says.
    using Get = std::string (*)(Session&);
    // A trailing ? marks a query here and is cut off before the row is added: "*OPC?" becomes
    // "*OPC" with query true.
    static const std::pair<const char*, Run> actions[] = {
        {"*RST", &Session::reset},
        {"*CLS", &Session::clearStatus},
        {"*ESE", &Session::setEventEnable},
        {"*OPC", &Session::operationComplete},
        {"*OPC?", &Session::operationCompleteQuery},
        {"*SRE", &Session::setServiceEnable},
        {"*WAI", &Session::waitToContinue},
        {"[SOURce[1]:]FREQuency:MODE", &Session::modeCommand},
        {"INITiate[:IMMediate]", &Session::initiate},
        {"INITiate:CONTinuous", &Session::continuousCommand},
        {"ABORt", &Session::abort},
        {"OUTPut[1][:STATe]", &Session::outputCommand},
        {"OUTPut[1][:STATe]?", &Session::outputQuery},
        {"[SOURce[1]:]FUNCtion[:SHAPe]", &Session::functionCommand},
        {"[SOURce[1]:]FUNCtion[:SHAPe]?", &Session::functionQuery},
    };
    // No ? in these headers, as the loop below adds them all as queries.
    static const std::pair<const char*, Get> plainQueries[] = {
        {"*IDN", [](Session& s) { return s.m_instrument.identity(); }},
        {"*ESE", [](Session& s) { return std::to_string(s.m_instrument.status().eventEnable); }},
        {"*ESR", [](Session& s) { return std::to_string(s.m_instrument.status().takeEvents()); }},
        {"*SRE", [](Session& s) { return std::to_string(s.m_instrument.status().serviceEnable); }},
        {"*STB", [](Session& s) { return std::to_string(s.m_instrument.status().statusByte()); }},
        // Nothing to test without a return channel from the synthesizer.
        {"*TST", [](Session&) { return std::string("0"); }},
        {"[SOURce[1]:]FREQuency:MODE",
         [](Session& s) {
             return std::string(s.m_instrument.settings().sweepMode ? "SWE" : "CW");
         }},
        {"INITiate:CONTinuous",
         [](Session& s) { return std::string(s.m_instrument.settings().continuous ? "1" : "0"); }},
        {"SYSTem:ERRor[:NEXT]", [](Session& s) { return s.m_instrument.status().nextError(); }},
        {"SYSTem:ERRor:COUNt",
         [](Session& s) { return std::to_string(s.m_instrument.status().errorCount()); }},
        {"SYSTem:VERSion", [](Session&) { return std::string("1999.0"); }},
    };
    static const ScpiCommandTable table = [] {
        std::vector<ScpiCommandTable::Row> built;
        const auto add = [&](std::string_view pattern, bool query, auto run) {
            built.push_back({pattern, query, std::move(run)});
        };
        for (const auto& [pattern, run] : actions) {
            const std::string_view notation(pattern);
            const bool query = notation.ends_with('?');
            add(query ? notation.substr(0, notation.size() - 1) : notation, query,
                [run = run](Session& s, const ScpiUnit& unit) { (s.*run)(unit); });
        }
        for (const auto& [pattern, get] : plainQueries) {
            add(pattern, true, [get = get](Session& s, const ScpiUnit& unit) {
                if (s.parameterCount(unit, 0, 0)) {
                    s.answer(get(s));
                }
            });
        }
        for (const Setting& setting : settings()) {
            // Both lambdas hold a reference to the setting itself, not a copy, so what settings()
            // returns must live as long as this static table.
            add(setting.pattern, false,
                [&setting](Session& s, const ScpiUnit& unit) { s.changeSetting(setting, unit); });
            add(setting.pattern, true,
                [&setting](Session& s, const ScpiUnit& unit) { s.querySetting(setting, unit); });
        }
        return ScpiCommandTable(std::move(built));
    }();
    return table;
}

// Common commands.

void ScpiSession::reset(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 0)) {
        return;
    }
    // A running sweep works on its own copy of the settings, so restoring the defaults would not
    // end it; it has to be stopped explicitly.
    if (m_target.sweeping()) {
        m_target.stopSweep();
    }
    // Replaces every setting at once, sweep mode and continuous included. The status is not
    // touched here; *CLS does that.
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

// Reads one whole number from 0 to 255 into mask and returns whether it did. On a refusal mask
// keeps its old value: 256 reports kDataOutOfRange and changes nothing.
bool ScpiSession::setMask(const ScpiUnit& unit, std::uint8_t& mask)
{
    if (!parameterCount(unit, 1, 1)) {
        return false;
    }
    const ScpiNumeric value = readScpiNumeric(unit.parameters[0], ScpiQuantity::Count);
    if (const auto* error = std::get_if<ScpiError>(&value)) {
        report(*error);
    } else if (!std::holds_alternative<std::int64_t>(value)) {
        // A value that was read without error but is no integer stops here; std::get below would
        // throw on it.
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
    // The register itself is handed over, so a refused value leaves it as it was and the result
    // needs no check.
    setMask(unit, m_instrument.status().eventEnable);
}

void ScpiSession::setServiceEnable(const ScpiUnit& unit)
{
    // Read into a local first, unlike *ESE, because one bit must be removed before storing: 255 is
    // kept as 191.
    std::uint8_t mask = 0;
    if (setMask(unit, mask)) {
        // Bit 6 is the summary itself and cannot be enabled.
        m_instrument.status().serviceEnable = mask & ~ScpiStatus::kServiceRequest;
    }
}

void ScpiSession::operationComplete(const ScpiUnit& unit)
{
    if (parameterCount(unit, 0, 0)) {
        // Only arms the instrument: unlike *OPC? and *WAI, this does not call waitUntilIdle().
        m_instrument.armOperationComplete();
    }
}

void ScpiSession::operationCompleteQuery(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 0)) {
        return;
    }
    // When this leaves m_waiting set, the call ends without an answer, since the outcome is not
    // known yet.
    waitUntilIdle();
    if (!m_waiting) {
        // The truth of the line, not just the end of the wait.
        const bool failed = *m_failures != m_failuresSeen;
        // Moves the baseline so that a failure is told once: with 2 seen and 3 counted the answer
        // is 0, and the next *OPC? gives 1 unless the count has risen again.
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

// The sweep.

void ScpiSession::modeCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const std::string& mode = unit.parameters[0];
    // Selecting the sweep starts nothing; INITiate or INITiate:CONTinuous does that, and both
    // require this flag.
    if (isScpiMnemonic(mode, "SWEep")) {
        m_instrument.settings().sweepMode = true;
    } else if (isScpiMnemonic(mode, "CW") || isScpiMnemonic(mode, "FIXed")) {
        m_instrument.settings().sweepMode = false;
        // A sweep would go on changing the frequency, so leaving sweep mode ends it.
        if (m_target.sweeping()) {
            m_target.stopSweep();
        }
    } else {
        report({ScpiCode::kIllegalParameterValue});
    }
}

// Callers pass 0 to sweep until stopped and 1 for a single pass. The count goes into a copy, so
// the client's stored sweep settings stay as they were.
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
    // The mode is checked first: in CW mode the answer is a settings conflict even while a sweep
    // runs, and "Init ignored" is given only in sweep mode.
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
    // Stored before anything is started or stopped, so the flag holds in CW mode too, where a
    // later INITiate reads it. Turning it on leaves a sweep already running alone; turning it off
    // stops whichever sweep runs, a single pass included.
    m_instrument.settings().continuous = std::get<bool>(on);
    if (m_instrument.settings().continuous && m_instrument.settings().sweepMode &&
        !m_target.sweeping()) {
        startSweep(0);
    } else if (!m_instrument.settings().continuous && m_target.sweeping()) {
        m_target.stopSweep();
    }
}

void ScpiSession::abort(const ScpiUnit& unit)
{
    // With no sweep running, ABORt is accepted and does nothing.
    if (parameterCount(unit, 0, 0) && m_target.sweeping()) {
        m_target.stopSweep();
    }
}

// What a generator has beside the frequency, and the synthesizer has not:
// its output switch, its waveform.

void ScpiSession::outputCommand(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 1, 1)) {
        return;
    }
    const auto on = readScpiBoolean(unit.parameters[0]);
    if (const auto* error = std::get_if<ScpiError>(&on)) {
        // channelRange() tells whether the target has an output switch at all. If it has, the
        // change is sent as 1 or 0 and counted as a pending operation.
        report(*error);
    } else if (m_target.channelRange(ScpiChannelSetting::Output)) {
        m_target.setChannel(ScpiChannelSetting::Output, std::get<bool>(on) ? 1 : 0,
                            pendingOperation());
    } else if (!std::get<bool>(on)) {
        // Without a switch the output is always on, so ON is already true and passes silently;
        // only OFF cannot be obeyed.
        report({ScpiCode::kHardwareMissing, "the synthesizer has no output switch"});
    }
}

void ScpiSession::outputQuery(const ScpiUnit& unit)
{
    if (!parameterCount(unit, 0, 0)) {
        return;
    }
    if (!m_target.channelRange(ScpiChannelSetting::Output)) {
        answer("1"); // the synthesizer's output is always on
    } else if (const auto on = m_target.channelValue(ScpiChannelSetting::Output)) {
        // The switch exists, but its state may not be known yet, in which case channelValue() is
        // empty and the branch below answers. Any value but 0 counts as on.
        answer(*on != 0 ? "1" : "0");
    } else {
        answerUnknown();
    }
}

void ScpiSession::functionCommand(const ScpiUnit& unit)
{
    // Checked before the parameters, so that a target without a waveform setting refuses the
    // header itself, whatever follows it.
    if (!m_target.channelRange(ScpiChannelSetting::Waveform)) {
        report({ScpiCode::kUndefinedHeader});
    } else if (!parameterCount(unit, 1, 1)) {
        return;
    } else if (!isScpiMnemonic(unit.parameters[0], "SINusoid")) {
        report({ScpiCode::kIllegalParameterValue, "the generator is driven with a sine alone"});
    } else {
        // The sine is the one shape accepted, and it goes out as waveform 0.
        m_target.setChannel(ScpiChannelSetting::Waveform, 0, pendingOperation());
    }
}

void ScpiSession::functionQuery(const ScpiUnit& unit)
{
    if (!m_target.channelRange(ScpiChannelSetting::Waveform)) {
        report({ScpiCode::kUndefinedHeader});
    } else if (parameterCount(unit, 0, 0)) {
        // A fixed answer, as functionCommand() lets no other shape through.
        answer("SIN");
    }
}

void ScpiSession::answerUnknown()
{
    // Reports the error and still answers, so that the client's read does not run into a timeout.
    // 9.91E+37 is the number SCPI uses for "not a number".
    report({ScpiCode::kDataStale, "the generator has not told it yet"});
    answer("9.91E+37");
}

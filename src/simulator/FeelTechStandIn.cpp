/*
 * Plays a function generator's serial protocol one line at a time, holding the settings as
 * integers in small units. take splits off the three-letter command and passes it to set when it
 * begins with WM, or to read when nothing follows it. Both receive a result already marked Ignored
 * and fill in its kind and reply only for a command they recognise, so anything else comes back
 * without an answer.
 */
#include "FeelTechStandIn.h"

#include "StandInNumber.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int64_t kMicrohertzPerHertz = 1'000'000;

std::string padded(std::int64_t value, std::size_t width)
{
    // Pads but never cuts: 70'000 at width 6 gives "070000", and a longer number keeps all its
    // digits.
    std::string digits = std::to_string(value);
    return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

} // namespace

TakenCommand FeelTechStandIn::take(std::string_view line)
{
    TakenCommand taken{std::string(line), TakenCommand::Kind::Ignored, {}, {}, {}};
    if (line.size() < 3) {
        return taken;
    }
    // These views point into the caller's line, not into taken, so moving taken into set or read
    // leaves them valid.
    const std::string_view command = line.substr(0, 3);
    if (command.starts_with("WM")) {
        return set(command, line.substr(3), std::move(taken));
    }
    return line.size() == 3 ? read(command, std::move(taken)) : taken;
}

bool FeelTechStandIn::tenthsWithoutPoint() const
{
    return m_model.format == FeelTechFormat::HertzWithPointNineDigits;
}

TakenCommand FeelTechStandIn::set(std::string_view command, std::string_view value,
                                  TakenCommand taken)
{
    const bool signed_ = command == "WMO";
    const std::optional<StandInNumber> number = readStandInNumber(value, signed_);
    if (!number) {
        return taken;
    }
    // Without a point the 100 MHz unit reads tenths.
    const int tenths = !number->point && tenthsWithoutPoint() ? 1 : 0;
    if (command == "WMF") {
        // The digits already count micro-hertz in this format, so only the whole part is used and
        // nothing is scaled up.
        const std::int64_t microhertz =
            m_model.format == FeelTechFormat::MicrohertzDigits
                ? StandInNumber{false, number->whole, false, {}}.scaled(0)
                : number->scaled(6 - tenths);
        m_microhertz = std::min(microhertz, m_model.model->maximumMicrohertz);
        taken.setting = "frequency";
        taken.value = m_microhertz;
    } else if (command == "WMA") {
        m_tenthMillivolts = number->scaled(4 - tenths);
        // Only some models carry a ceiling. It is in microvolts, hence the division: 20'000'000
        // becomes 200'000 tenths of a millivolt.
        if (m_model.model->highestAmplitudeMicrovolts) {
            m_tenthMillivolts =
                std::min(m_tenthMillivolts, *m_model.model->highestAmplitudeMicrovolts / 100);
        }
        taken.setting = "amplitude";
        taken.value = m_tenthMillivolts * 100;
    } else if (command == "WMO") {
        m_millivolts = number->scaled(3 - tenths);
        taken.setting = "offset";
        taken.value = m_millivolts * 1000;
    } else if (command == "WMN") {
        m_output = number->scaled(0) != 0;
        taken.setting = "output";
        taken.value = m_output ? 1 : 0;
    } else if (command == "WMW") {
        // The limit is applied in 64 bits, before the cast, so a huge number becomes 99 instead of
        // being narrowed to something arbitrary.
        m_waveform = static_cast<int>(std::min<std::int64_t>(number->scaled(0), 99));
        taken.setting = "waveform";
        taken.value = m_waveform;
    } else {
        return taken;
    }
    taken.kind = TakenCommand::Kind::Set;
    taken.reply = "\n";
    return taken;
}

TakenCommand FeelTechStandIn::read(std::string_view command, TakenCommand taken) const
{
    // At 454.07 Hz the fraction is 70'000; a sixteenth of it is 4'375, which the six-digit padding
    // turns into 454.004375.
    std::int64_t fraction = m_microhertz % kMicrohertzPerHertz;
    if (m_model.fractionReadsOff) {
        // Reported: 454.07 Hz set, 454.004464 read. How the unit comes to
        // it is not known; this stand-in reads a sixteenth of the fraction.
        fraction /= 16;
    }
    const std::size_t wholeDigits = tenthsWithoutPoint() ? 9 : 8;
    // A negative offset is read as an unsigned 32-bit two's complement word: -1000 mV is answered
    // as 4294966296.
    const std::int64_t offsetWord =
        m_millivolts < 0 ? m_millivolts + (std::int64_t{1} << 32) : m_millivolts;
    const std::pair<std::string_view, std::pair<const char*, std::string>> reads[] = {
        {"RMF",
         {"frequency",
          padded(m_microhertz / kMicrohertzPerHertz, wholeDigits) + "." + padded(fraction, 6)}},
        {"RMA", {"amplitude", std::to_string(m_tenthMillivolts)}},
        {"RMO", {"offset", std::to_string(offsetWord)}},
        {"RMN", {"output", std::to_string(m_output ? m_model.outputOnAnswer : 0)}},
        {"RMW", {"waveform", std::to_string(m_waveform)}},
        {"UMO", {"model", std::string(m_model.modelAnswer)}},
    };
    for (const auto& [name, answer] : reads) {
        if (name == command) {
            taken.kind = TakenCommand::Kind::Read;
            taken.setting = answer.first;
            taken.reply = answer.second + "\n";
        }
    }
    return taken;
}

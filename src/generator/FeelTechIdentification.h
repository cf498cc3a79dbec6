#pragma once

#include "IdentificationSteps.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Finding a FeelTech unit's model and frequency format by asking it. UMO
// names the model and its "-NNM" maximum; then, with the output off, the
// frequency is written with a point and read back: the unit either holds it,
// or holds a millionth of it (whole hertz taken as micro-hertz), and is then
// written the 14 micro-hertz digits and read back again. The digits are never
// written first: a unit that takes a point reads them as hertz and jumps to
// its maximum. An output found on is switched back on at the end.
//
// Nothing is written before UMO has answered (or the user named the model).
// A read that times out is sent again (IdentificationSteps); a write's
// silence, or any reply that is not the one asked for, ends in NoAnswer.
class FeelTechIdentification : public IdentificationSteps
{
public:
    // named: the model the user named, which UMO then does not decide.
    // wanted: the frequency about to be set, the one to probe with; else
    // the unit's own, read first.
    FeelTechIdentification(const GeneratorModel* named, std::optional<std::int64_t> wanted);

    void replied(std::string_view line);
    void timedOut();

    // Probes with a frequency at least this, so that a millionth of it
    // still differs from it at the hertz.
    static constexpr std::int64_t kLowestProbe = 10'000'000;      // 10 Hz
    static constexpr std::int64_t kFallbackProbe = 1'000'000'000; // 1 kHz

private:
    enum class Stage
    {
        AskModel,
        AskFrequency,
        AskOutput,
        SwitchOff,
        WriteWithPoint,
        ReadWithPoint,
        WriteDigits,
        ReadDigits,
        SwitchOn,
    };

    void enter(Stage stage);
    void advance(std::string_view line);
    void modelTold(std::string_view line);
    void probeFrom(std::optional<std::int64_t> current);
    void readBack(std::string_view line, bool withPoint);
    void finish();
    FeelTechFormat pointFormat() const;
    bool agrees(std::int64_t held, std::int64_t set) const;

    Stage m_stage = Stage::AskModel;
    IdentifiedGenerator m_found;
    std::optional<std::int64_t> m_wanted;
    std::int64_t m_probe = kFallbackProbe;
    bool m_outputWasOn = false;
};

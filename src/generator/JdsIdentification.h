#pragma once

#include "IdentificationSteps.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Finding a JDS6600-family unit's register map by reads alone: register 00
// answers the maximum in megahertz; register 20 answers both outputs ("1,0")
// on the JDS6600's map and one duty number on the maps shifted 10 lower,
// where register 10 answers the outputs instead. The 80 MHz Koolertron and
// the PSG9080 share the shifted map; the one hint public replies give is
// that the PSG9080 pads its numbers with zeros, so channel 1's frequency
// (register 13, twelve digits on the PSG9080) is read and the choice told.
//
// A named model is only checked: 00 for its maximum, and its outputs
// register. Nothing is ever written here.
class JdsIdentification : public IdentificationSteps
{
public:
    explicit JdsIdentification(const GeneratorModel* named);

    void replied(std::string_view line);
    void timedOut();

private:
    enum class Stage
    {
        AskMaximum,
        AskJdsOutputs,     // register 20
        AskShiftedOutputs, // register 10
        AskPadding,        // register 13
        AskNamedOutputs,
    };

    void enter(Stage stage);
    void maximumTold(std::optional<std::int64_t> maximum);
    void jdsOutputsTold(std::string_view line);
    void conclude(const GeneratorModel* model, ModelChoice choice);
    bool outputsRead(std::string_view line, const GeneratorModel& map);

    Stage m_stage = Stage::AskMaximum;
    const GeneratorModel* m_named = nullptr;
    std::optional<std::int64_t> m_maximum;
    IdentifiedGenerator m_found;
};

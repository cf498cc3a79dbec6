#pragma once

#include "FeelTechStandIn.h"
#include "JdsStandIn.h"

#include <string_view>
#include <variant>

// The stand-in of a model, whichever its family.
class StandInUnit
{
public:
    explicit StandInUnit(const StandInModel& model);

    // One command line, without its end.
    TakenCommand take(std::string_view line);
    const StandInModel& model() const { return m_model; }
    // The end of the unit's reply lines: LF for FeelTech, CR LF for the JDS.
    std::string_view lineEnd() const;

private:
    const StandInModel& m_model;
    std::variant<FeelTechStandIn, JdsStandIn> m_unit;
};

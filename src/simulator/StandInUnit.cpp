#include "StandInUnit.h"

namespace {

std::variant<FeelTechStandIn, JdsStandIn> unitFor(const StandInModel& model)
{
    if (model.model->family == GeneratorFamily::FeelTech) {
        return FeelTechStandIn(model);
    }
    return JdsStandIn(model);
}

} // namespace

StandInUnit::StandInUnit(const StandInModel& model) : m_model(model), m_unit(unitFor(model)) {}

TakenCommand StandInUnit::take(std::string_view line)
{
    return std::visit([&](auto& unit) { return unit.take(line); }, m_unit);
}

std::string_view StandInUnit::lineEnd() const
{
    return m_model.model->family == GeneratorFamily::FeelTech ? "\n" : "\r\n";
}

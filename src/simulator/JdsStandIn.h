#pragma once

#include "StandInModels.h"
#include "TakenCommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A JDS6600-family unit as the public descriptions tell it:
// ":w23=100000,0." answered ":ok", ":r23=0." answered ":r23=100000,0.",
// ":r23=2." three registers from 23, one line each; lines end CR LF, LF
// alone accepted. A register number of one digit, a decimal point in a
// value or anything else malformed gets no answer. A write to a register it
// does not hold is acknowledged all the same, as the units do.
class JdsStandIn
{
public:
    explicit JdsStandIn(const StandInModel& model);

    TakenCommand take(std::string_view line);

private:
    void write(int number, const std::vector<std::int64_t>& fields, TakenCommand& taken);
    std::string registerLine(int number) const;
    std::int64_t microhertz() const;

    const StandInModel& m_model;
    int m_base;
    std::map<int, std::vector<std::int64_t>> m_registers;
};

#pragma once

#include "Identification.h"

#include <string>
#include <string_view>
#include <variant>

// The program's own synthesizer, its eight-byte frame written at 9600 bit/s.
struct DdsChoice
{
};

// What the user put on the line: the DDS, or a generator of a family (its
// model asked of the unit) or named outright.
using LineChoice = std::variant<DdsChoice, GeneratorChoice>;

// "dds", or what readGeneratorChoice reads ("feeltech", "jds6600:psg9080"),
// in either case.
std::variant<LineChoice, ChoiceMistake> readLineChoice(std::string_view text);
// As the user would write it again: "dds", "feeltech", "jds6600:psg9080".
std::string lineChoiceText(const LineChoice& choice);

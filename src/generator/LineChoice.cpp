/*
 * Maps the user's text to a choice and back: only "dds" is recognised here, everything else goes
 * to readGeneratorChoice, whose mistake passes through unchanged.
 */
#include "LineChoice.h"

#include "ModelTable.h"

#include <algorithm>
#include <cctype>

std::variant<LineChoice, ChoiceMistake> readLineChoice(std::string_view text)
{
    // Only the typed side is lowered, as the literal is lower case already; the cast keeps a
    // negative char out of tolower, where it is undefined.
    const bool dds = std::ranges::equal(text, std::string_view("dds"), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (dds) {
        return LineChoice{DdsChoice{}};
    }
    const auto generator = readGeneratorChoice(text);
    if (const auto* mistake = std::get_if<ChoiceMistake>(&generator)) {
        return *mistake;
    }
    return LineChoice{std::get<GeneratorChoice>(generator)};
}

std::string lineChoiceText(const LineChoice& choice)
{
    const auto* generator = std::get_if<GeneratorChoice>(&choice);
    if (!generator) {
        return "dds";
    }
    std::string text(familyName(generator->family));
    if (generator->named) {
        text += ':';
        text += generator->named->name;
    }
    return text;
}

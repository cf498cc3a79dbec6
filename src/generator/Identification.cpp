/*
 * Parses the user's generator choice and then runs the identification that belongs to the chosen
 * family. The constructor puts one of the two family state machines in m_family, and it stays
 * there for the object's life. step(), replied() and timedOut() only forward to it, so the
 * family's own class decides what is sent next.
 */
#include "Identification.h"

#include "ModelTable.h"

std::variant<GeneratorChoice, ChoiceMistake> readGeneratorChoice(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // Without a colon the count is npos, so substr() takes the whole text as the family.
    const std::optional<GeneratorFamily> family = findGeneratorFamily(text.substr(0, colon));
    if (!family) {
        return ChoiceMistake::UnknownFamily;
    }
    if (colon == std::string_view::npos) {
        return GeneratorChoice{*family};
    }
    const GeneratorModel* model = findGeneratorModel(*family, text.substr(colon + 1));
    if (!model) {
        return ChoiceMistake::UnknownModel;
    }
    return GeneratorChoice{*family, model};
}

namespace {

std::variant<FeelTechIdentification, JdsIdentification>
identificationFor(const GeneratorChoice& choice, std::optional<std::int64_t> wanted)
{
    if (choice.family == GeneratorFamily::FeelTech) {
        return FeelTechIdentification(choice.named, wanted);
    }
    // The wanted frequency is dropped here, since this family is identified by reads alone.
    return JdsIdentification(choice.named);
}

} // namespace

Identification::Identification(const GeneratorChoice& choice, std::optional<std::int64_t> wanted)
    : m_family(identificationFor(choice, wanted))
{
}

const IdentificationStep& Identification::step() const
{
    // The lambda's reference return type is needed: with a deduced type it would return a copy,
    // and step() would hand out a reference to a temporary.
    return std::visit([](const auto& family) -> const IdentificationStep& { return family.step(); },
                      m_family);
}

void Identification::replied(std::string_view line)
{
    std::visit([&](auto& family) { family.replied(line); }, m_family);
}

void Identification::timedOut()
{
    std::visit([](auto& family) { family.timedOut(); }, m_family);
}

#pragma once

#include "FeelTechIdentification.h"
#include "JdsIdentification.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

// The generator the user chose: a family, whose unit is asked for its
// model, or a model named outright ("jds6600:psg9080").
struct GeneratorChoice
{
    GeneratorFamily family;
    const GeneratorModel* named = nullptr;
};

enum class ChoiceMistake
{
    UnknownFamily,
    UnknownModel,
};

// "feeltech", "jds6600", "FAMILY:MODEL", in either case.
std::variant<GeneratorChoice, ChoiceMistake> readGeneratorChoice(std::string_view text);

// Identification as one state machine whatever the family: send what
// step() says, give it each reply line (ReplyLines) or the reply's timeout,
// until step() holds the model found or why none was. Only the family the
// user chose is ever asked.
class Identification
{
public:
    // wanted: the frequency about to be set, for FeelTech's format probe.
    explicit Identification(const GeneratorChoice& choice,
                            std::optional<std::int64_t> wanted = std::nullopt);

    const IdentificationStep& step() const;
    void replied(std::string_view line);
    void timedOut();

private:
    std::variant<FeelTechIdentification, JdsIdentification> m_family;
};

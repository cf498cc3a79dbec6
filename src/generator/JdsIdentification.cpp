/*
 * Identifies a JDS6600-family unit as a chain of register reads, one outstanding at a time. The
 * constructor asks for the maximum; after that a named model needs only its outputs read, while an
 * unnamed one is told apart by register 20 and, on a shifted map, by registers 10 and 13. Replies
 * fill m_maximum and m_found along the way, and conclude() or fail() sets the final step. Silence
 * is retried, but a line that does not fit the stage fails at once.
 */
#include "JdsIdentification.h"

#include "JdsCommands.h"
#include "JdsReplies.h"
#include "ModelTable.h"

namespace {

constexpr int kJdsOutputsRegister = 20;
constexpr int kShiftedOutputsRegister = 10;
constexpr int kShiftedFrequencyRegister = 13;

const GeneratorModel& row(std::string_view name)
{
    // The name must be in the model table for this family, because the pointer is dereferenced
    // directly.
    return *findGeneratorModel(GeneratorFamily::Jds6600, name);
}

} // namespace

JdsIdentification::JdsIdentification(const GeneratorModel* named)
    : IdentificationSteps(GeneratorFamily::Jds6600), m_named(named)
{
    enter(Stage::AskMaximum);
}

void JdsIdentification::enter(Stage stage)
{
    // The stage changes together with the command, so that replied() judges the next line against
    // the register just asked for. AskNamedOutputs needs m_named to be set, which maximumTold()
    // checks before choosing it.
    m_stage = stage;
    switch (stage) {
    case Stage::AskMaximum:
        return send(jds::readRegister(jds::kModelRegister));
    case Stage::AskJdsOutputs:
        return send(jds::readRegister(kJdsOutputsRegister));
    case Stage::AskShiftedOutputs:
        return send(jds::readRegister(kShiftedOutputsRegister));
    case Stage::AskPadding:
        return send(jds::readRegister(kShiftedFrequencyRegister));
    case Stage::AskNamedOutputs:
        return send(jds::read(*m_named, jds::Setting::Output));
    }
}

void JdsIdentification::replied(std::string_view line)
{
    // A late line after the end must not alter the result.
    if (finished()) {
        return;
    }
    switch (m_stage) {
    case Stage::AskMaximum: {
        const std::optional<std::int64_t> maximum = jds::readMaximum(line);
        return maximum ? maximumTold(maximum) : fail(IdentificationFailure::NoAnswer);
    }
    case Stage::AskJdsOutputs:
        return jdsOutputsTold(line);
    case Stage::AskShiftedOutputs:
        // Either shifted model's row would do for this check, as both have their outputs at
        // register 10; the padding read then decides between them.
        return outputsRead(line, row("koolertron80")) ? enter(Stage::AskPadding)
                                                      : fail(IdentificationFailure::NoAnswer);
    case Stage::AskNamedOutputs:
        return outputsRead(line, *m_named) ? conclude(m_named, ModelChoice::NamedByUser)
                                           : fail(IdentificationFailure::NoAnswer);
    case Stage::AskPadding: {
        const auto reply = jds::readRegister(line);
        if (!reply || reply->number != kShiftedFrequencyRegister || reply->fields.size() != 2) {
            return fail(IdentificationFailure::NoAnswer);
        }
        return reply->zeroPadded ? conclude(&row("psg9080"), ModelChoice::ZeroPaddedReplies)
                                 : conclude(&row("koolertron80"), ModelChoice::UnpaddedReplies);
    }
    }
}

void JdsIdentification::timedOut()
{
    // When sendAgain() returns true, step() still holds the same command for the caller to send
    // once more.
    if (finished() || sendAgain()) {
        return;
    }
    // Register 00 is not in every unit's description: its silence leaves
    // the maximum to the map.
    if (m_stage == Stage::AskMaximum) {
        return maximumTold(std::nullopt);
    }
    fail(IdentificationFailure::NoAnswer);
}

void JdsIdentification::maximumTold(std::optional<std::int64_t> maximum)
{
    m_maximum = maximum;
    enter(m_named ? Stage::AskNamedOutputs : Stage::AskJdsOutputs);
}

void JdsIdentification::jdsOutputsTold(std::string_view line)
{
    const auto reply = jds::readRegister(line);
    if (!reply || reply->number != kJdsOutputsRegister) {
        return fail(IdentificationFailure::NoAnswer);
    }
    // One field means that register 20 is not the outputs here, so the shifted map is tried. Two
    // fields go on to outputsRead(), which also requires them to be 0 or 1.
    if (reply->fields.size() == 1) {
        return enter(Stage::AskShiftedOutputs);
    }
    // Every JDS6600 tells its maximum, its one difference from the others.
    const GeneratorModel& jds6600 = row("jds6600");
    return outputsRead(line, jds6600) && m_maximum ? conclude(&jds6600, ModelChoice::ToldByUnit)
                                                   : fail(IdentificationFailure::NoAnswer);
}

bool JdsIdentification::outputsRead(std::string_view line, const GeneratorModel& map)
{
    // The outputs are stored as well as checked: conclude() does not set them, so this has to
    // succeed on the way to any conclusion.
    m_found.outputs = jds::readOutputs(line, map);
    return m_found.outputs.has_value();
}

void JdsIdentification::conclude(const GeneratorModel* model, ModelChoice choice)
{
    m_found.model = model;
    m_found.choice = choice;
    // The unit's own maximum wins over the table's, and the flag below records which of them was
    // used.
    m_found.maximumMicrohertz = m_maximum.value_or(model->maximumMicrohertz);
    m_found.maximumToldByUnit = m_maximum.has_value();
    succeed(m_found);
}

/*
 * Runs a question-and-answer state machine that settles a unit's model and the way it takes
 * frequencies. enter() records a stage and sends its command; replied() passes the answer to
 * advance(), which picks the next stage or ends the run. m_found gathers the result on the way,
 * and its model and maximum must be filled in before a probe frequency is chosen. The probe in
 * m_probe stays the same for both write attempts, so that each read-back is compared with what was
 * written.
 */
#include "FeelTechIdentification.h"

#include "FeelTechCommands.h"
#include "FeelTechReplies.h"
#include "ModelTable.h"
#include "Resolution.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::int64_t kMicrohertzPerHertz = 1'000'000;

// The casts to unsigned char matter: toupper is undefined for negative char values other than EOF.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

// The row a model's name means: its prefix, and the highest threshold the
// unit's maximum reaches ("FY6900-100M" is the 100 MHz row).
const GeneratorModel* rowFor(std::string_view modelName, std::int64_t maximum)
{
    // A later row replaces the one found only with a strictly higher threshold, so the first of
    // two equal rows wins. A name without a maximum arrives here as 0 and matches just the rows
    // whose threshold is 0 or less.
    const GeneratorModel* found = nullptr;
    for (const GeneratorModel& model : generatorModels()) {
        if (model.family == GeneratorFamily::FeelTech &&
            startsWithIgnoringCase(modelName, model.modelPrefix) &&
            model.fromMaximumMicrohertz <= maximum &&
            (!found || model.fromMaximumMicrohertz > found->fromMaximumMicrohertz)) {
            found = &model;
        }
    }
    return found;
}

} // namespace

// The first command is sent from within the constructor. A named model skips AskModel and takes
// its maximum from the table, since no reply supplies one.
FeelTechIdentification::FeelTechIdentification(const GeneratorModel* named,
                                               std::optional<std::int64_t> wanted)
    : IdentificationSteps(GeneratorFamily::FeelTech), m_wanted(wanted)
{
    if (!named) {
        enter(Stage::AskModel);
        return;
    }
    m_found.model = named;
    m_found.choice = ModelChoice::NamedByUser;
    m_found.maximumMicrohertz = named->maximumMicrohertz;
    probeFrom(std::nullopt);
}

void FeelTechIdentification::enter(Stage stage)
{
    // Set before sending, so that the next reply is judged against the stage that asked for it.
    m_stage = stage;
    using feeltech::Read;
    switch (stage) {
    case Stage::AskModel:
        return send(feeltech::read(Read::Model));
    case Stage::AskFrequency:
    case Stage::ReadWithPoint:
    case Stage::ReadDigits:
        return send(feeltech::read(Read::Frequency));
    case Stage::AskOutput:
        return send(feeltech::read(Read::Output));
    case Stage::SwitchOff:
    case Stage::SwitchOn:
        return send(feeltech::setOutput(stage == Stage::SwitchOn));
    case Stage::WriteWithPoint:
    case Stage::WriteDigits: {
        const auto command = feeltech::setFrequency(
            stage == Stage::WriteDigits ? FeelTechFormat::MicrohertzDigits : pointFormat(),
            m_probe);
        // setFrequency gives nothing when the probe has too many digits for the format, which ends
        // the run without writing it.
        return command ? send(*command) : fail(IdentificationFailure::NoFrequencyFormat);
    }
    }
}

void FeelTechIdentification::replied(std::string_view line)
{
    // Lines that arrive after the run has ended are ignored, so they cannot restart it or alter
    // its result.
    if (!finished()) {
        advance(line);
    }
}

void FeelTechIdentification::timedOut()
{
    if (!finished() && !sendAgain()) {
        fail(IdentificationFailure::NoAnswer);
    }
}

void FeelTechIdentification::advance(std::string_view line)
{
    // The reading stages return from this switch with their parsed reply. The writing stages break
    // out of it to share one acknowledgement check below, and then pick their successor.
    switch (m_stage) {
    case Stage::AskModel:
        return modelTold(line);
    case Stage::AskFrequency: {
        const auto current = feeltech::readFrequency(line);
        return current ? probeFrom(current) : fail(IdentificationFailure::NoAnswer);
    }
    case Stage::AskOutput: {
        const auto on = feeltech::readOutput(line);
        if (!on) {
            return fail(IdentificationFailure::NoAnswer);
        }
        m_outputWasOn = *on;
        // An output that is already off needs no SwitchOff, and finish() will then leave it off.
        return enter(*on ? Stage::SwitchOff : Stage::WriteWithPoint);
    }
    case Stage::ReadWithPoint:
    case Stage::ReadDigits:
        return readBack(line, m_stage == Stage::ReadWithPoint);
    case Stage::SwitchOff:
    case Stage::WriteWithPoint:
    case Stage::WriteDigits:
    case Stage::SwitchOn:
        break;
    }
    // A write's answer.
    if (!feeltech::isAcknowledgement(line)) {
        return fail(IdentificationFailure::NoAnswer);
    }
    switch (m_stage) {
    case Stage::SwitchOff:
        return enter(Stage::WriteWithPoint);
    case Stage::WriteWithPoint:
        return enter(Stage::ReadWithPoint);
    case Stage::WriteDigits:
        return enter(Stage::ReadDigits);
    default:
        // Just SwitchOn can get here, since the reading stages returned above. Its acknowledgement
        // completes the run.
        return succeed(m_found);
    }
}

void FeelTechIdentification::modelTold(std::string_view line)
{
    const std::optional<std::string> name = feeltech::readModel(line);
    if (!name) {
        return fail(IdentificationFailure::NoAnswer);
    }
    const std::optional<std::int64_t> maximum = feeltech::maximumFromModel(*name);
    // A missing maximum counts as 0 for choosing the row; the row's own maximum then stands in for
    // it below.
    const GeneratorModel* row = rowFor(*name, maximum.value_or(0));
    if (!row) {
        return fail(IdentificationFailure::UnknownModel, *name);
    }
    m_found.model = row;
    m_found.modelName = *name;
    m_found.maximumMicrohertz = maximum.value_or(row->maximumMicrohertz);
    m_found.maximumToldByUnit = maximum.has_value();
    probeFrom(std::nullopt);
}

// May run twice. Called without a current frequency, it uses the wanted one or goes to ask the
// unit; the reply brings it back here with a value, so it cannot ask again. A wanted 5 Hz is below
// kLowestProbe, so the unit's own 20 Hz would be used, or kFallbackProbe if that were out of range
// as well.
void FeelTechIdentification::probeFrom(std::optional<std::int64_t> current)
{
    const auto usable = [&](std::optional<std::int64_t> frequency) {
        return frequency && *frequency >= kLowestProbe && *frequency <= m_found.maximumMicrohertz;
    };
    if (usable(m_wanted)) {
        m_probe = *m_wanted;
    } else if (!current) {
        return enter(Stage::AskFrequency);
    } else {
        m_probe = usable(current) ? *current : kFallbackProbe;
    }
    enter(Stage::AskOutput);
}

void FeelTechIdentification::readBack(std::string_view line, bool withPoint)
{
    const std::optional<std::int64_t> held = feeltech::readFrequency(line);
    if (!held) {
        return fail(IdentificationFailure::NoAnswer);
    }
    if (agrees(*held, m_probe)) {
        m_found.format = withPoint ? pointFormat() : FeelTechFormat::MicrohertzDigits;
        return finish();
    }
    // Whole hertz taken as micro-hertz: the point ended the number.
    if (withPoint && agrees(*held, m_probe / kMicrohertzPerHertz)) {
        return enter(Stage::WriteDigits);
    }
    fail(IdentificationFailure::NoFrequencyFormat);
}

void FeelTechIdentification::finish()
{
    if (m_outputWasOn) {
        // Success is then reported only once the unit acknowledges the switch.
        return enter(Stage::SwitchOn);
    }
    succeed(m_found);
}

// Needs m_found.model to be set. A row reporting MicrohertzDigits still gets HertzWithPoint here,
// because the point is tried first whatever the table says.
FeelTechFormat FeelTechIdentification::pointFormat() const
{
    return m_found.model->reportedFormat == FeelTechFormat::HertzWithPointNineDigits
               ? FeelTechFormat::HertzWithPointNineDigits
               : FeelTechFormat::HertzWithPoint;
}

bool FeelTechIdentification::agrees(std::int64_t held, std::int64_t set) const
{
    // Adding 6 turns powers of ten in hertz into powers in micro-hertz: 10^-2 Hz is 10^4
    // micro-hertz.
    return readBackAgrees(held, set, m_found.model->resolutionPowerOfTen + 6,
                          m_found.model->comparisonPowerOfTen + 6);
}

/*
 * Translates between the line's common terms and each device's own: hertz to micro-hertz, a fate
 * to the frequency taken, a generator's refusal to the DDS's words.
 */
#include "FrequencyLine.h"

#include "NumberReader.h"

#include <algorithm>

std::int64_t microhertzOf(std::int64_t hertz)
{
    // Clamped before multiplying, so the product stays within kFarOutOfRange either way.
    constexpr std::int64_t reach = ExactNumber::kFarOutOfRange / kMicrohertzPerHertz;
    return std::clamp(hertz, -reach, reach) * kMicrohertzPerHertz;
}

std::optional<std::int64_t> takenMicrohertz(const LineFate& fate)
{
    if (const auto* frame = std::get_if<FrameFate>(&fate)) {
        if (frame->kind == FrameFate::Kind::Left) {
            return std::int64_t{frame->frequencyHz} * kMicrohertzPerHertz;
        }
        return std::nullopt;
    }
    const auto& setting = std::get<GeneratorFate>(fate);
    if (setting.kind == GeneratorFate::Kind::Holds) {
        return setting.value;
    }
    return std::nullopt;
}

SetOutcome refusalOutcome(const GeneratorRefusal& refusal)
{
    switch (refusal.reason) {
    case GeneratorRefusal::Reason::PortNotOpened:
        // A refusal with this reason must carry its port outcome, which is dereferenced unchecked.
        return *refusal.port;
    case GeneratorRefusal::Reason::QueueFull:
        return TransmitQueueFull{};
    case GeneratorRefusal::Reason::BelowMinimum:
    case GeneratorRefusal::Reason::AboveMaximum:
    case GeneratorRefusal::Reason::NotWritable:
        break;
    }
    // No limit is given here; callers find it in frequencyRange().
    return OutOfRange{};
}

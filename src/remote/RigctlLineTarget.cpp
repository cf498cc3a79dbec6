/*
 * Turns rigctl frequency sets into frames for the pacer, and the pacer's outcomes into rigctl
 * error codes. setFrequency() checks the dial, submits it with a listener, and answers from that
 * listener once the frame's fate is known, or at once when the set is refused. Reading the
 * frequency back asks the pacer first and the earlier source second.
 */
#include "RigctlLineTarget.h"

#include "FramePacer.h"
#include "SetFrequencyAction.h"
#include "SynthesizerSetup.h"

namespace {

// Only a port in use counts as a busy bus. Other port failures and a full queue are I/O errors,
// and whatever is left is taken as a bad argument.
int rigErrorOf(const SetOutcome& refusal)
{
    if (const auto* failure = std::get_if<PortFailure>(&refusal)) {
        return failure->kind == PortFailure::Kind::InUse ? RigError::kBusBusy : RigError::kIo;
    }
    if (std::holds_alternative<TransmitQueueFull>(refusal)) {
        return RigError::kIo;
    }
    return RigError::kInvalidArgument;
}

int rigErrorOf(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        return RigError::kOk;
    case FrameFate::Kind::NotTaken:
        return RigError::kTimeout;
    case FrameFate::Kind::Lost:
        return RigError::kIo;
    case FrameFate::Kind::Refused:
        break;
    }
    // Only Refused gets here, the one kind that has to carry a refusal.
    return rigErrorOf(*fate.refusal);
}

} // namespace

RigctlLineTarget::RigctlLineTarget(FramePacer& pacer, QObject* parent)
    : QObject(parent), m_pacer(pacer)
{
}

void RigctlLineTarget::setFrequency(std::int64_t hertz, SetAnswer answer)
{
    const std::variant<std::int32_t, OutOfRange> dial = m_pacer.action().settableDial(hertz);
    if (std::holds_alternative<OutOfRange>(dial)) {
        answer(RigError::kInvalidArgument);
        return;
    }
    const std::int32_t dialHz = std::get<std::int32_t>(dial);
    FramePacer::Listener listener;
    // If sets of 7000000 and then 7000100 share one frame at 7000100, both are answered kOk, but
    // only the second matches its dialHz and emits frequencySent. The lambda holds this, so the
    // target must outlive its pending frames.
    listener.done = [this, dialHz, answer = std::move(answer)](const FrameFate& fate) {
        answer(rigErrorOf(fate));
        // Told once for the frame that left, not for every set it replaced.
        if (fate.kind == FrameFate::Kind::Left && fate.frequencyHz == dialHz) {
            emit frequencySent(dialHz);
        }
    };
    // A refusal leaves the listener uncalled: the answer is given here.
    auto answerRefusal = listener.done;
    // The copy has to be taken before this move, which may leave listener.done empty.
    if (const auto refusal = m_pacer.submit(dialHz, std::move(listener))) {
        answerRefusal({FrameFate::Kind::Refused, 0, *refusal});
    }
}

std::int64_t RigctlLineTarget::frequency() const
{
    if (const auto latest = m_pacer.latestFrequency()) {
        return *latest;
    }
    // Never 0 for "nothing yet": clients take 0 for a rig that does not answer.
    return m_earlier ? m_earlier().value_or(0) : 0;
}

std::pair<std::int64_t, std::int64_t> RigctlLineTarget::frequencyRange() const
{
    const DialRange& range = m_pacer.action().dialRange();
    return {range.lowestHz, range.highestHz};
}

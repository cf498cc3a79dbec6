#include "LineTarget.h"

#include "FramePacer.h"
#include "SetFrequencyAction.h"
#include "SynthesizerSetup.h"

namespace {

// rigctl: Hamlib's error numbers.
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
    return rigErrorOf(*fate.refusal);
}

// SCPI: what went wrong, in the English of instrument errors, naming the port.
std::string faultOf(const SetOutcome& refusal, const std::string& device)
{
    if (const auto* failure = std::get_if<PortFailure>(&refusal)) {
        switch (failure->kind) {
        case PortFailure::Kind::NotFound:
            return device + " is not there";
        case PortFailure::Kind::PermissionDenied:
            return device + " may not be opened by this user";
        case PortFailure::Kind::InUse:
        case PortFailure::Kind::LockFailed:
        case PortFailure::Kind::StaleLockKept:
            return device + " is held by another program";
        case PortFailure::Kind::BadSettings:
        case PortFailure::Kind::Other:
            break;
        }
        return device + " cannot be opened";
    }
    if (std::holds_alternative<TransmitQueueFull>(refusal)) {
        return device + " is not taking data";
    }
    return device + " refused the frame";
}

std::string notTaking(const std::string& device)
{
    return device + " took nothing for a second";
}

ScpiLineOutcome scpiOutcomeOf(const SetOutcome& refusal, const std::string& device)
{
    if (std::holds_alternative<OutOfRange>(refusal)) {
        return ScpiNotSettable{};
    }
    return ScpiLineFault{faultOf(refusal, device)};
}

ScpiLineOutcome scpiOutcomeOf(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        return ScpiReachedLine{};
    case FrameFate::Kind::NotTaken:
        return ScpiLineFault{notTaking(fate.device)};
    case FrameFate::Kind::Lost:
        return ScpiLineFault{fate.device + " is gone"};
    case FrameFate::Kind::Refused:
        break;
    }
    return scpiOutcomeOf(*fate.refusal, fate.device);
}

} // namespace

LineTarget::LineTarget(FramePacer& pacer, QObject* parent)
    : QObject(parent), m_pacer(pacer), m_sweep(pacer)
{
    connect(&m_sweep, &FrequencySweep::frameSent, this,
            [this](std::int32_t frequencyHz) { emit frequencySent(frequencyHz); });
    connect(&m_sweep, &FrequencySweep::finished, this, &LineTarget::onSweepFinished);
}

void LineTarget::setFrequency(std::int64_t hertz, SetAnswer answer)
{
    put(hertz, [answer = std::move(answer)](const FrameFate& fate) { answer(rigErrorOf(fate)); });
}

void LineTarget::setFrequency(std::int64_t hertz, Done done)
{
    put(hertz, [done = std::move(done)](const FrameFate& fate) { done(scpiOutcomeOf(fate)); });
}

void LineTarget::put(std::int64_t hertz, std::function<void(const FrameFate&)> told)
{
    const std::variant<std::int32_t, OutOfRange> dial = m_pacer.action().settableDial(hertz);
    if (const auto* outOfRange = std::get_if<OutOfRange>(&dial)) {
        told({FrameFate::Kind::Refused, 0, *outOfRange, 0, m_pacer.action().device()});
        return;
    }
    const std::int32_t dialHz = std::get<std::int32_t>(dial);
    FramePacer::Listener listener;
    listener.done = [this, dialHz, told](const FrameFate& fate) {
        told(fate);
        emit frameFate(fate);
        // Told once for the frame that left, not for every set it replaced.
        if (fate.kind == FrameFate::Kind::Left && fate.frequencyHz == dialHz) {
            emit frequencySent(dialHz);
        }
    };
    // A refusal leaves the listener uncalled: it is told here.
    if (const auto refusal = m_pacer.submit(dialHz, std::move(listener))) {
        const FrameFate fate{FrameFate::Kind::Refused, 0, *refusal, 0, m_pacer.action().device()};
        told(fate);
        emit frameFate(fate);
    }
}

std::int64_t LineTarget::frequency() const
{
    if (const auto latest = m_pacer.latestFrequency()) {
        return *latest;
    }
    // Never 0 for "nothing yet" where there is something: clients take 0
    // for a rig that does not answer.
    return m_earlier ? m_earlier().value_or(0) : 0;
}

std::pair<std::int64_t, std::int64_t> LineTarget::frequencyRange() const
{
    const DialRange& range = m_pacer.action().dialRange();
    return {range.lowestHz, range.highestHz};
}

void LineTarget::startSweep(const SweepSettings& settings, Done done)
{
    if (const auto refusal = m_sweep.start(settings)) {
        done(scpiOutcomeOf(*refusal, m_pacer.action().device()));
        return;
    }
    m_sweepDone = std::move(done);
}

void LineTarget::stopSweep()
{
    m_sweep.stop();
}

void LineTarget::onSweepFinished(FrequencySweep::Ending ending, const SetOutcome& outcome)
{
    Done done = std::exchange(m_sweepDone, {});
    if (!done) {
        return;
    }
    const std::string device = m_pacer.action().device();
    switch (ending) {
    case FrequencySweep::Ending::Done:
    case FrequencySweep::Ending::Stopped:
    case FrequencySweep::Ending::Overtaken:
        done(ScpiReachedLine{});
        return;
    case FrequencySweep::Ending::LineNotTakingData:
        done(ScpiLineFault{notTaking(device)});
        return;
    case FrequencySweep::Ending::PortLost:
        done(scpiOutcomeOf(outcome, device));
        return;
    }
}

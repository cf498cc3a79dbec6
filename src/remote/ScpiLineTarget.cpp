/*
 * Carries SCPI's single frequencies and sweeps to the pacer and turns what became of them into
 * SCPI outcomes. A single set is answered by the listener submitted with its frame. A sweep is run
 * by m_sweep, and its callback waits in m_sweepDone until the sweep's finished signal arrives.
 * Both kinds of refusal, and a port lost in a sweep, get their wording from faultOf().
 */
#include "ScpiLineTarget.h"

#include "FramePacer.h"
#include "SetFrequencyAction.h"
#include "SynthesizerSetup.h"

namespace {

// What went wrong, in the English of instrument errors, naming the port.
std::string faultOf(const SetOutcome& refusal, const std::string& device)
{
    if (const auto* failure = std::get_if<PortFailure>(&refusal)) {
        // The three kinds that mean someone else has the port share one text, so InUse on ttyS0
        // gives "ttyS0 is held by another program". Kinds without a text of their own leave the
        // switch for the general one.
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

ScpiLineOutcome outcomeOf(const FrameFate& fate, const std::string& device)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        return ScpiReachedLine{};
    case FrameFate::Kind::NotTaken:
        return ScpiLineFault{device + " took nothing for a second"};
    case FrameFate::Kind::Lost:
        return ScpiLineFault{device + " is gone"};
    case FrameFate::Kind::Refused:
        break;
    }
    // A frequency out of range is a matter of the request and not of the line, so it is split off
    // before faultOf(), which has no text for it.
    if (std::holds_alternative<OutOfRange>(*fate.refusal)) {
        return ScpiNotSettable{};
    }
    return ScpiLineFault{faultOf(*fate.refusal, device)};
}

} // namespace

ScpiLineTarget::ScpiLineTarget(FramePacer& pacer, QObject* parent)
    : QObject(parent), m_pacer(pacer), m_sweep(pacer)
{
    // Frames of a sweep are passed on through the same signal as single sets, so a listener need
    // not tell them apart.
    connect(&m_sweep, &FrequencySweep::frameSent, this,
            [this](std::int32_t frequencyHz) { emit frequencySent(frequencyHz); });
    connect(&m_sweep, &FrequencySweep::finished, this, &ScpiLineTarget::onSweepFinished);
}

void ScpiLineTarget::setFrequency(std::int64_t hertz, Done done)
{
    // Checked before submitting, so a frequency outside the range is answered at once and takes no
    // place in the pacer.
    const std::variant<std::int32_t, OutOfRange> dial = m_pacer.action().settableDial(hertz);
    if (std::holds_alternative<OutOfRange>(dial)) {
        done(ScpiNotSettable{});
        return;
    }
    const std::int32_t dialHz = std::get<std::int32_t>(dial);
    FramePacer::Listener listener;
    // The client is answered first and the signal follows. A set whose frame was replaced by a
    // newer one is still answered as having reached the line, but its dialHz differs from the
    // frame's, so it emits nothing.
    listener.done = [this, dialHz, done = std::move(done)](const FrameFate& fate) {
        done(outcomeOf(fate, m_pacer.action().device()));
        // Told once for the frame that left, not for every set it replaced.
        if (fate.kind == FrameFate::Kind::Left && fate.frequencyHz == dialHz) {
            emit frequencySent(dialHz);
        }
    };
    // A refusal leaves the listener uncalled: it is told here.
    auto tellRefusal = listener.done;
    // submit() takes the listener by move, so the refusal goes through the copy made above. Its
    // kind is not Left, so no signal follows.
    if (const auto refusal = m_pacer.submit(dialHz, std::move(listener))) {
        tellRefusal({FrameFate::Kind::Refused, 0, *refusal});
    }
}

std::int64_t ScpiLineTarget::frequency() const
{
    if (const auto latest = m_pacer.latestFrequency()) {
        return *latest;
    }
    // Gives 0 when no earlier source is set or when it has nothing to offer.
    return m_earlier ? m_earlier().value_or(0) : 0;
}

std::pair<std::int64_t, std::int64_t> ScpiLineTarget::frequencyRange() const
{
    const DialRange& range = m_pacer.action().dialRange();
    return {range.lowestHz, range.highestHz};
}

void ScpiLineTarget::startSweep(const SweepSettings& settings, Done done)
{
    // A refused start is answered here and leaves m_sweepDone as it was; the callback is stored
    // only for a sweep that has started.
    if (const auto refusal = m_sweep.start(settings)) {
        done(std::holds_alternative<OutOfRange>(*refusal)
                 ? ScpiLineOutcome{ScpiNotSettable{}}
                 : ScpiLineOutcome{ScpiLineFault{faultOf(*refusal, m_pacer.action().device())}});
        return;
    }
    m_sweepDone = std::move(done);
}

void ScpiLineTarget::stopSweep()
{
    // The waiting callback is not touched here; onSweepFinished() is where it is called.
    m_sweep.stop();
}

void ScpiLineTarget::onSweepFinished(FrequencySweep::Ending ending, const SetOutcome& outcome)
{
    // Taken out before it is called, so it runs at most once, and a callback that starts another
    // sweep can store a new one without losing it.
    Done done = std::exchange(m_sweepDone, {});
    if (!done) {
        return;
    }
    const std::string device = m_pacer.action().device();
    switch (ending) {
    // A sweep that was stopped or overtaken did not fail on the line, so it is answered like a
    // completed one.
    case FrequencySweep::Ending::Done:
    case FrequencySweep::Ending::Stopped:
    case FrequencySweep::Ending::Overtaken:
        done(ScpiReachedLine{});
        return;
    case FrequencySweep::Ending::LineNotTakingData:
        done(ScpiLineFault{device + " took nothing for a second"});
        return;
    case FrequencySweep::Ending::PortLost:
        done(ScpiLineFault{faultOf(outcome, device)});
        return;
    }
}

/*
 * Carries remote clients' requests to the line and translates what became of them into each
 * protocol's own answer. Frequencies from both protocols meet in put(), which hands the line a
 * listener; channel settings and read-backs go straight to the generator's driver, and sweeps to
 * m_sweep. The overloads of rigErrorOf and scpiOutcomeOf turn a refusal or a fate into a Hamlib
 * number or an SCPI outcome. Where a lineFate follows, the client has been told first. Values the
 * generator confirms are kept in m_held, from which channelValue answers without touching the
 * line.
 */
#include "LineTarget.h"

#include "GeneratorChannel.h"
#include "GeneratorDriver.h"

namespace {

// rigctl: Hamlib's error numbers.
int rigErrorOf(const SetOutcome& refusal)
{
    // Only a port in use counts as busy here; the other opening failures, a failed lock among
    // them, are plain I/O errors, though SCPI's text below groups the lock failures with it.
    if (const auto* failure = std::get_if<PortFailure>(&refusal)) {
        return failure->kind == PortFailure::Kind::InUse ? RigError::kBusBusy : RigError::kIo;
    }
    if (std::holds_alternative<TransmitQueueFull>(refusal)) {
        return RigError::kIo;
    }
    // What is left is a refusal of the value itself, such as one out of range: the client's
    // argument is at fault, not the line.
    return RigError::kInvalidArgument;
}

// The kind decides which optional of the fate may be read: refusal is dereferenced only after the
// switch, which Refused alone leaves by break. A new kind needs its own return here, or it would
// fall through to a refusal it does not carry.
int rigErrorOf(const GeneratorFate& fate)
{
    switch (fate.kind) {
    case GeneratorFate::Kind::Holds:
        return RigError::kOk;
    case GeneratorFate::Kind::Stalled:
        return RigError::kTimeout;
    case GeneratorFate::Kind::LineError:
    case GeneratorFate::Kind::NotIdentified:
    case GeneratorFate::Kind::Lost:
        return RigError::kIo;
    case GeneratorFate::Kind::Refused:
        break;
    }
    return rigErrorOf(refusalOutcome(*fate.refusal));
}

// Left counts as success because a frame's way ends at the port: no answer is waited for, unlike a
// generator's Holds. A frame not taken is a timeout, a lost port an I/O error.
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
        // Three kinds share one text, since for the client they come to the same thing: another
        // program's lock stands in the way.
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
    // Reached for an out-of-range value only if a caller passes one directly; scpiOutcomeOf takes
    // that case out before it asks for a text.
    return device + " refused the frame";
}

// One wording for a single frame and for a sweep, so that a stalled port reads the same whichever
// met it.
std::string notTaking(const std::string& device)
{
    return device + " took nothing for a second";
}

// Separates the client's mistake from the line's trouble: a value out of range is not settable and
// needs no text, while everything else becomes a fault that names the device.
ScpiLineOutcome scpiOutcomeOf(const SetOutcome& refusal, const std::string& device)
{
    if (std::holds_alternative<OutOfRange>(refusal)) {
        return ScpiNotSettable{};
    }
    return ScpiLineFault{faultOf(refusal, device)};
}

// A generator's failure, on one line, as SYSTem:ERRor? reads it.
std::string faultOf(LineFault fault, const std::string& device)
{
    switch (fault) {
    // Silence takes the text after the switch, which a stalled generator shares by passing this
    // same fault.
    case LineFault::Silence:
        break;
    case LineFault::Garbage:
        return device + " answered what is no reply to the command";
    case LineFault::Contradiction:
        return device + " read back another value than the one set";
    }
    return device + " did not answer in time";
}

std::string faultOf(const NotIdentified& unidentified, const std::string& device)
{
    const std::string family =
        unidentified.family == GeneratorFamily::FeelTech ? "FeelTech" : "JDS6600";
    switch (unidentified.failure) {
    // No answer means no model name to show, so it takes the closing text, which names only the
    // family looked for and the port.
    case IdentificationFailure::NoAnswer:
        break;
    case IdentificationFailure::UnknownModel:
        return device + " is a " + family + " model not known here: " + unidentified.modelName;
    case IdentificationFailure::NoFrequencyFormat:
        return device + " read back the frequency written in neither of " + family + "'s formats";
    }
    return "no " + family + " answer on " + device;
}

// As in rigErrorOf, the kind tells which optional is set: fault for LineError, unidentified for
// NotIdentified, refusal for Refused. Each is dereferenced without a further check, so whoever
// builds a fate must fill the one that matches.
ScpiLineOutcome scpiOutcomeOf(const GeneratorFate& fate)
{
    switch (fate.kind) {
    case GeneratorFate::Kind::Holds:
        return ScpiReachedLine{};
    case GeneratorFate::Kind::Stalled:
        return ScpiLineFault{faultOf(LineFault::Silence, fate.device)};
    case GeneratorFate::Kind::Lost:
        return ScpiLineFault{fate.device + " is gone"};
    case GeneratorFate::Kind::LineError:
        return ScpiLineFault{faultOf(*fate.fault, fate.device)};
    case GeneratorFate::Kind::NotIdentified:
        return ScpiLineFault{faultOf(*fate.unidentified, fate.device)};
    case GeneratorFate::Kind::Refused:
        break;
    }
    const SetOutcome refusal = refusalOutcome(*fate.refusal);
    // Caught before the shared overload, which would answer without a text: here the client also
    // learns which port's generator cannot take the value.
    if (std::holds_alternative<OutOfRange>(refusal)) {
        return ScpiNotSettable{"not settable on the generator on " + fate.device};
    }
    return scpiOutcomeOf(refusal, fate.device);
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

LineTarget::LineTarget(FrequencyLine& line, QObject* parent)
    : QObject(parent), m_line(line), m_sweep(line)
{
    connect(&m_sweep, &FrequencySweep::frameSent, this,
            [this](std::int32_t frequencyHz) { emit frequencySent(frequencyHz); });
    connect(&m_sweep, &FrequencySweep::finished, this, &LineTarget::onSweepFinished);
    // finished carries only a SetOutcome, which has no room for a generator's fate, so the text is
    // put by here for onSweepFinished. It has to be stored before finished arrives with
    // LineFailed, or the client would be told an empty fault.
    connect(&m_sweep, &FrequencySweep::lineFailed, this, [this](const GeneratorFate& fate) {
        const ScpiLineOutcome outcome = scpiOutcomeOf(fate);
        const auto* fault = std::get_if<ScpiLineFault>(&outcome);
        m_sweepFailure = fault ? fault->what : std::string();
    });
}

void LineTarget::setFrequency(std::int64_t hertz, SetAnswer answer)
{
    // LineFate holds either a synthesizer's frame fate or a generator's; the visit picks the
    // matching overload, so put() need not know which device or protocol it serves.
    put(microhertzOf(hertz), [answer = std::move(answer)](const LineFate& fate) {
        answer(std::visit([](const auto& own) { return rigErrorOf(own); }, fate));
    });
}

void LineTarget::setFrequency(std::int64_t hertz, Done done)
{
    setFrequencyMicrohertz(microhertzOf(hertz), std::move(done));
}

void LineTarget::setFrequencyMicrohertz(std::int64_t microhertz, Done done)
{
    put(microhertz, [done = std::move(done)](const LineFate& fate) {
        done(std::visit([](const auto& own) { return scpiOutcomeOf(own); }, fate));
    });
}

// The line first turns the asked value into one it can set, and from there on only that value is
// used. An answer comes by one of three ways: at once when out of range, at once when the line
// refuses, or later through the listener.
void LineTarget::put(std::int64_t asked, std::function<void(const LineFate&)> told)
{
    const auto settable = m_line.settable(asked);
    if (const auto* outOfRange = std::get_if<OutOfRange>(&settable)) {
        told(FrameFate{FrameFate::Kind::Refused, 0, *outOfRange, 0, m_line.lineDevice()});
        return;
    }
    const std::int64_t microhertz = std::get<std::int64_t>(settable);
    FrequencyLine::Listener listener;
    // told is copied into the listener, not moved, because the refusal branch below still calls
    // it.
    listener.done = [this, microhertz, told](const LineFate& fate) {
        told(fate);
        emit lineFate(fate);
        // Told once for the frequency the device took, not for every set it
        // replaced.
        if (takenMicrohertz(fate) == microhertz) {
            emit frequencySent(static_cast<std::int32_t>(microhertz / kMicrohertzPerHertz));
        }
    };
    // A refusal leaves the listener uncalled: it is told here.
    if (const auto refusal = m_line.setFrequency(microhertz, std::move(listener))) {
        const FrameFate fate{FrameFate::Kind::Refused, 0, *refusal, 0, m_line.lineDevice()};
        told(fate);
        emit lineFate(fate);
    }
}

std::int64_t LineTarget::frequency() const
{
    // The division drops any fraction: 7,000,000.5 Hz on a generator is answered as 7,000,000.
    // Without a latest value the earlier run's frequency is asked for, and 0 is the last resort.
    if (const auto latest = m_line.latestMicrohertz()) {
        return *latest / kMicrohertzPerHertz;
    }
    // Never 0 for "nothing yet" where there is something: clients take 0
    // for a rig that does not answer.
    return m_earlier ? m_earlier().value_or(0) : 0;
}

std::int64_t LineTarget::frequencyMicrohertz() const
{
    // The line's value is returned unrounded, which keeps a generator's fractions of a hertz. The
    // fallback goes through frequency() and so is in whole hertz.
    if (const auto latest = m_line.latestMicrohertz()) {
        return *latest;
    }
    return microhertzOf(frequency());
}

int LineTarget::frequencyResolutionPowerOfTen() const
{
    return m_line.frequencyRange().resolutionPowerOfTen;
}

std::optional<ScpiChannelRange> LineTarget::channelRange(ScpiChannelSetting setting) const
{
    const GeneratorDriver* generator = m_line.generator();
    if (!generator) {
        return std::nullopt;
    }
    // Without a unit there is no model to go by, and channelRangeOf is given null in its place.
    const auto& unit = generator->unit();
    return channelRangeOf(setting, unit ? unit->model : nullptr);
}

// Nothing until the generator has confirmed this setting once, by a set or a read-back; a client
// that needs the present value calls readBack first.
std::optional<std::int64_t> LineTarget::channelValue(ScpiChannelSetting setting) const
{
    const auto held = m_held.find(setting);
    return held == m_held.end() ? std::nullopt : std::optional(held->second);
}

void LineTarget::setChannel(ScpiChannelSetting setting, std::int64_t value, Done done)
{
    GeneratorDriver* generator = m_line.generator();
    if (!generator) {
        done(ScpiNotSettable{});
        return;
    }
    GeneratorDriver::Listener listener;
    const GeneratorSetting own = generatorSettingOf(setting);
    // The value is stored before the client is told, so a client that asks for it from within done
    // already gets the new one. done is copied, as the refusal below needs it too.
    listener.done = [this, own, done](const GeneratorFate& fate) {
        heard(own, fate);
        done(scpiOutcomeOf(fate));
        emit lineFate(fate);
    };
    if (const auto refusal = generator->submit(own, value, std::move(listener))) {
        // A refusal is dressed as a fate so that the client's answer and lineFate take the same
        // form as a failure on the line. The device must be filled in by hand, since the texts
        // name it.
        GeneratorFate fate{GeneratorFate::Kind::Refused, own};
        fate.refusal = *refusal;
        fate.device = m_line.lineDevice();
        done(scpiOutcomeOf(fate));
        emit lineFate(fate);
    }
}

void LineTarget::readBack(Done done)
{
    GeneratorDriver* generator = m_line.generator();
    if (!generator) {
        // Without a generator there is nothing to read back, and that is a success, whereas
        // setChannel answers the same case as not settable.
        done(ScpiReachedLine{});
        return;
    }
    // Done once every read has been told; the first failure is the one told.
    struct Reading
    {
        int left = 0;
        std::optional<ScpiLineOutcome> failure;
        Done done;
    };
    static constexpr GeneratorSetting kRead[] = {
        GeneratorSetting::Frequency, GeneratorSetting::Amplitude, GeneratorSetting::Offset,
        GeneratorSetting::Output};
    // The count starts at the full number of reads, before the first is submitted. Were it raised
    // read by read, a refusal told at once could bring it to 0 and answer the client too early.
    // The listeners share one Reading, which lives as long as the last of them.
    auto reading = std::make_shared<Reading>(Reading{std::size(kRead), {}, std::move(done)});
    const auto told = [reading](ScpiLineOutcome outcome) {
        if (!std::holds_alternative<ScpiReachedLine>(outcome) && !reading->failure) {
            reading->failure = std::move(outcome);
        }
        // Failures count down as well as successes. If the second and fourth of the four reads
        // fail, the second's outcome is kept and told when the fourth brings the count to 0.
        if (--reading->left == 0) {
            reading->done(reading->failure.value_or(ScpiReachedLine{}));
        }
    };
    for (const GeneratorSetting setting : kRead) {
        GeneratorDriver::Listener listener;
        listener.done = [this, setting, told](const GeneratorFate& fate) {
            heard(setting, fate);
            told(scpiOutcomeOf(fate));
            emit lineFate(fate);
        };
        if (const auto refusal = generator->read(setting, std::move(listener))) {
            // A refused read has no listener call to come, so it is counted here; otherwise the
            // count would never reach 0 and the client would wait for good.
            told(scpiOutcomeOf(refusalOutcome(*refusal), m_line.lineDevice()));
        }
    }
}

void LineTarget::heard(GeneratorSetting setting, const GeneratorFate& fate)
{
    const auto channel = channelSettingOf(setting);
    // A failed fate leaves the last confirmed value in place, and a setting with no counterpart
    // among the channel's is passed over.
    if (channel && fate.kind == GeneratorFate::Kind::Holds && fate.value) {
        m_held[*channel] = *fate.value;
    }
}

std::pair<std::int64_t, std::int64_t> LineTarget::frequencyRange() const
{
    const LineRange range = m_line.frequencyRange();
    return {range.lowestMicrohertz / kMicrohertzPerHertz,
            range.highestMicrohertz / kMicrohertzPerHertz};
}

void LineTarget::startSweep(const SweepSettings& settings, Done done)
{
    if (const auto refusal = m_sweep.start(settings)) {
        done(scpiOutcomeOf(*refusal, m_line.lineDevice()));
        return;
    }
    // Stored only once the sweep has been accepted: a refused start is answered above and leaves
    // the Done already kept untouched.
    m_sweepDone = std::move(done);
}

void LineTarget::stopSweep()
{
    m_sweep.stop();
}

void LineTarget::onSweepFinished(FrequencySweep::Ending ending, const SetOutcome& outcome)
{
    // Taken out before it is called, so that it is told once and a client that starts its next
    // sweep from within the call does not have the new Done wiped afterwards.
    Done done = std::exchange(m_sweepDone, {});
    if (!done) {
        return;
    }
    const std::string device = m_line.lineDevice();
    switch (ending) {
    case FrequencySweep::Ending::Done:
    case FrequencySweep::Ending::Stopped:
    // A sweep stopped or overtaken did not fail, so its client gets the same answer as for one
    // that ran to its end.
    case FrequencySweep::Ending::Overtaken:
        done(ScpiReachedLine{});
        return;
    case FrequencySweep::Ending::LineNotTakingData:
        done(ScpiLineFault{notTaking(device)});
        return;
    case FrequencySweep::Ending::PortLost:
        done(scpiOutcomeOf(outcome, device));
        return;
    case FrequencySweep::Ending::LineFailed:
        done(ScpiLineFault{std::exchange(m_sweepFailure, {})});
        return;
    }
}

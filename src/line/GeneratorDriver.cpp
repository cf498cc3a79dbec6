/*
 * Runs a generator as a queue of jobs, with one command on the line at a time. A caller's set or
 * read joins m_waiting, step() starts the front job, and the reply comes back later to one of the
 * answer methods, which calls step() again for the next. A set takes two exchanges, the write and
 * then a read-back; a read takes one; neither starts until identification has filled m_unit. Jobs
 * end in tell(), which only collects news: step() delivers it last, so a path that adds news must
 * reach step().
 */
#include "GeneratorDriver.h"

#include "Resolution.h"
#include "SerialPort.h"
#include "SetTruth.h"
#include "UnitCommands.h"

#include <algorithm>
#include <utility>

namespace {

using Answer = CommandExchange::Answer;
using Kind = GeneratorFate::Kind;

// A fate whose setting tell() fills in from its job.
GeneratorFate fateOf(Kind kind)
{
    return {kind, GeneratorSetting::Frequency};
}

GeneratorFate refusedBy(GeneratorRefusal::Reason reason)
{
    GeneratorFate fate = fateOf(Kind::Refused);
    fate.refusal = GeneratorRefusal{reason};
    return fate;
}

std::optional<GeneratorRefusal> refusalOf(RangeCheck check)
{
    switch (check) {
    case RangeCheck::Within:
        break;
    case RangeCheck::BelowMinimum:
        return GeneratorRefusal{GeneratorRefusal::Reason::BelowMinimum};
    case RangeCheck::AboveMaximum:
        return GeneratorRefusal{GeneratorRefusal::Reason::AboveMaximum};
    }
    return std::nullopt;
}

} // namespace

GeneratorDriver::GeneratorDriver(SerialPort& port, GeneratorChoice choice,
                                 std::chrono::milliseconds replyTimeout, QObject* parent)
    : QObject(parent), m_port(port), m_choice(choice), m_exchange(port, replyTimeout)
{
}

std::optional<GeneratorRefusal> GeneratorDriver::submit(GeneratorSetting setting,
                                                        std::int64_t value, Listener listener)
{
    // The range is checked on the rounded value, since that is what the unit would be sent: at a
    // step of 0.01 Hz, a frequency 0.001 Hz over the maximum rounds back onto it and is accepted.
    // While no model is known the value is checked unrounded.
    if (auto refused = rangeRefusal(setting, asSent(setting, value))) {
        return refused;
    }
    // Opening comes before queueing, so a failure returned here leaves no job behind whose
    // listener would be called as well.
    if (auto failure = openPort()) {
        return GeneratorRefusal{GeneratorRefusal::Reason::PortNotOpened, *failure};
    }
    ++m_submissions;
    // A value of the same setting still waiting is replaced in its place;
    // its callers hear of this one.
    const auto same = waitingJob(setting, false);
    if (same != m_waiting.end()) {
        // The value is stored as asked for, not rounded; writeNext() rounds it for the unit that
        // is there when its turn comes.
        same->value = value;
        same->listeners.push_back(std::move(listener));
    } else {
        m_waiting.push_back({setting, value, {std::move(listener)}});
    }
    // From here on a refusal can reach the caller only through done, as the return value is
    // already settled.
    step();
    return std::nullopt;
}

std::optional<GeneratorRefusal> GeneratorDriver::read(GeneratorSetting setting, Listener listener)
{
    if (auto failure = openPort()) {
        return GeneratorRefusal{GeneratorRefusal::Reason::PortNotOpened, *failure};
    }
    // A read of the same setting still waiting answers both.
    const auto same = waitingJob(setting, true);
    if (same != m_waiting.end()) {
        same->listeners.push_back(std::move(listener));
    } else {
        // The 0 is a filler: readNext() uses only the setting, and waitingFrequency() passes over
        // reads.
        m_waiting.push_back({setting, 0, {std::move(listener)}, {}, true});
    }
    step();
    return std::nullopt;
}

std::deque<GeneratorDriver::Job>::iterator GeneratorDriver::waitingJob(GeneratorSetting setting,
                                                                       bool reads)
{
    // A set and a read of one setting are separate jobs, so a read queued behind a set keeps its
    // own place. The result is m_waiting.end() when there is no match.
    return std::ranges::find_if(
        m_waiting, [&](const Job& job) { return job.setting == setting && job.reads == reads; });
}

std::optional<std::int64_t> GeneratorDriver::latestFrequency() const
{
    // Newest first: with 1000 Hz held, 2000 Hz on its way and 3000 Hz waiting, this gives 3000 Hz.
    // If that one is refused it leaves the queue, and the answer falls back to the next in line.
    if (const auto waiting = waitingFrequency()) {
        return waiting;
    }
    if (m_current && m_current->setting == GeneratorSetting::Frequency && !m_current->reads) {
        return m_current->value;
    }
    return m_lastHeldFrequency;
}

std::optional<std::int64_t> GeneratorDriver::waitingFrequency() const
{
    const auto frequency = std::ranges::find_if(m_waiting, [](const Job& job) {
        return job.setting == GeneratorSetting::Frequency && !job.reads;
    });
    return frequency == m_waiting.end()
               ? std::nullopt
               : std::optional(asSent(GeneratorSetting::Frequency, frequency->value));
}

std::int64_t GeneratorDriver::asSent(GeneratorSetting setting, std::int64_t value) const
{
    return m_unit ? settableValue(*m_unit->model, setting, value) : value;
}

void GeneratorDriver::step()
{
    // It loops because a job can end without using the line, as a refused value does, and the next
    // must then get its turn at once. A started exchange ends the loop. portReady() is tested last
    // because it may open the port, which is wanted only when there is work to send.
    while (!m_exchange.busy() && !m_current && !m_waiting.empty() && portReady()) {
        if (m_unit && m_unitDevice != m_port.device()) {
            m_unit.reset(); // another port was chosen: another unit
        }
        if (!m_unit) {
            identify();
        } else if (m_waiting.front().reads) {
            readNext();
        } else {
            writeNext();
        }
    }
    m_news.tell();
}

std::optional<PortFailure> GeneratorDriver::openPort()
{
    if (m_port.PortOpen()) {
        return std::nullopt;
    }
    // Behind a port opened again may be another unit.
    m_unit.reset();
    return m_port.setPortOpen(true);
}

bool GeneratorDriver::portReady()
{
    const std::optional<PortFailure> failure = openPort();
    if (failure) {
        GeneratorFate refused = fateOf(Kind::Refused);
        refused.refusal = GeneratorRefusal{GeneratorRefusal::Reason::PortNotOpened, *failure};
        // This empties the queue, so the loop in step() stops instead of trying the port again for
        // each job.
        failAll(refused);
    }
    return !failure;
}

void GeneratorDriver::identify()
{
    m_identification.emplace(m_choice, waitingFrequency());
    continueIdentification();
}

void GeneratorDriver::continueIdentification()
{
    const IdentificationStep& next = m_identification->step();
    if (const auto* send = std::get_if<SendCommand>(&next)) {
        // With no current job, exchange() has already refused everything waiting, so only the
        // identification is left to drop.
        if (!exchange(send->command, &GeneratorDriver::identificationAnswered)) {
            m_identification.reset();
        }
        return;
    }
    if (const auto* found = std::get_if<IdentifiedGenerator>(&next)) {
        m_unit = *found;
        m_unitDevice = m_port.device();
        // The news holds copies of the unit and the device, so it stays right even if m_unit is
        // reset before it is told.
        m_news.add([this, unit = *found, device = m_unitDevice] { emit identified(unit, device); });
    } else {
        GeneratorFate unidentified = fateOf(Kind::NotIdentified);
        unidentified.unidentified = std::get<NotIdentified>(next);
        failAll(unidentified);
    }
    m_identification.reset();
}

void GeneratorDriver::identificationAnswered(const Answer& answer)
{
    switch (answer.kind) {
    case Answer::Kind::Replied:
        m_identification->replied(answer.line);
        break;
    case Answer::Kind::TimedOut:
        m_identification->timedOut();
        break;
    case Answer::Kind::Overlong: {
        // No reply of the family is that long: not its answer.
        m_identification.reset();
        GeneratorFate unidentified = fateOf(Kind::NotIdentified);
        unidentified.unidentified =
            NotIdentified{m_choice.family, IdentificationFailure::NoAnswer, {}};
        failAll(unidentified);
        return step();
    }
    case Answer::Kind::PortLost:
        m_identification.reset();
        failAll(fateOf(Kind::Lost));
        return step();
    }
    // A timeout comes here too, not only a reply: the identification decides whether to send
    // another command or give up.
    continueIdentification();
    step();
}

void GeneratorDriver::writeNext()
{
    // Once off the queue the job can no longer be changed by submit(); a newer value of the same
    // setting becomes a new job behind it.
    Job job = std::move(m_waiting.front());
    m_waiting.pop_front();
    job.device = m_port.device();
    // Rounded once, from the value asked for, to the unit it goes to.
    job.value = asSent(job.setting, job.value);
    GeneratorFate refused = fateOf(Kind::Refused);
    // Checked again because a value queued before the model was known was tested only for its
    // sign. For example, 80 MHz passes submit() at that point and is refused here if the unit's
    // maximum turns out to be 60 MHz.
    refused.refusal = rangeRefusal(job.setting, job.value);
    const std::optional<GeneratorCommand> command =
        refused.refusal ? std::nullopt : commandToSet(*m_unit, job.setting, job.value);
    if (!refused.refusal && !command) {
        refused.refusal = GeneratorRefusal{GeneratorRefusal::Reason::NotWritable};
    }
    if (refused.refusal) {
        return tell(std::move(job), std::move(refused));
    }
    // Must be set before exchange(), which looks at m_current when the queue is full: with a
    // current job only that job is refused, without one everything waiting is.
    m_current = std::move(job);
    if (!exchange(*command, &GeneratorDriver::acknowledged)) {
        return finishCurrent(refusedBy(GeneratorRefusal::Reason::QueueFull));
    }
    // Listeners join a job only while it waits, so the list is complete by now. The callbacks are
    // copied and the job keeps its listeners, whose done is still to be called.
    for (const Listener& listener : m_current->listeners) {
        if (listener.written) {
            m_news.add([written = listener.written,
                        sent = GeneratorWritten{m_current->setting, m_current->value,
                                                m_current->device}] { written(sent); });
        }
    }
}

void GeneratorDriver::acknowledged(const Answer& answer)
{
    if (answer.kind != Answer::Kind::Replied) {
        answerLost(answer);
        return step();
    }
    // Kept until the read-back arrives, as judgeSet() weighs both replies together.
    m_acknowledgement = answer.line;
    // The acknowledgement alone does not prove the set: the JDS units
    // acknowledge writes that had no effect. What the unit holds does.
    if (!exchange(commandToRead(*m_unit, m_current->setting), &GeneratorDriver::readBackAnswered)) {
        finishCurrent(refusedBy(GeneratorRefusal::Reason::QueueFull));
    }
    step();
}

void GeneratorDriver::readNext()
{
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_current->device = m_port.device();
    if (!exchange(commandToRead(*m_unit, m_current->setting), &GeneratorDriver::readAnswered)) {
        finishCurrent(refusedBy(GeneratorRefusal::Reason::QueueFull));
    }
}

void GeneratorDriver::readAnswered(const Answer& answer)
{
    if (answer.kind != Answer::Kind::Replied) {
        answerLost(answer);
        return step();
    }
    const std::optional<std::int64_t> held = readSetting(*m_unit, m_current->setting, answer.line);
    // A reply that cannot be read as the setting fails this job alone; what waits behind it still
    // gets its turn.
    GeneratorFate fate = fateOf(held ? Kind::Holds : Kind::LineError);
    fate.value = held;
    if (!held) {
        fate.fault = LineFault::Garbage;
    }
    finishCurrent(std::move(fate));
    step();
}

void GeneratorDriver::readBackAnswered(const Answer& answer)
{
    if (answer.kind != Answer::Kind::Replied) {
        answerLost(answer);
        return step();
    }
    const SetTruth truth =
        judgeSet(*m_unit, m_current->setting, m_current->value, m_acknowledgement, answer.line);
    GeneratorFate fate = fateOf(Kind::Holds);
    if (const auto* holds = std::get_if<UnitHolds>(&truth)) {
        fate.value = holds->value;
    } else {
        const auto& failure = std::get<SetFailed>(truth);
        fate.kind = Kind::LineError;
        fate.fault = failure.fault;
        fate.value = failure.held;
    }
    finishCurrent(std::move(fate));
    step();
}

bool GeneratorDriver::exchange(const GeneratorCommand& command, AnswerStep next)
{
    if (m_exchange.send(command, [this, next](const Answer& answer) { (this->*next)(answer); })) {
        return true;
    }
    // No current job means the command was part of the identification. Nothing can be written
    // without a model, so all that waits is refused.
    if (!m_current) {
        failAll(refusedBy(GeneratorRefusal::Reason::QueueFull));
    }
    return false;
}

// A reply that did not come as a line: the line failed for the set or read
// on its way. A stall or a lost port fails what waits behind it too, as it
// would have gone to the same silent unit; an overlong reply is garbage
// for this set alone.
void GeneratorDriver::answerLost(const Answer& answer)
{
    GeneratorFate fate = fateOf(Kind::LineError);
    switch (answer.kind) {
    case Answer::Kind::Overlong:
        fate.fault = LineFault::Garbage;
        return finishCurrent(std::move(fate));
    case Answer::Kind::TimedOut:
        fate.kind = Kind::Stalled;
        // Counted once for the whole stall: if a job on its way and two waiting ones fail
        // together, all three fates carry the same number.
        fate.stallNumber = ++m_stalls;
        return failAll(fate);
    case Answer::Kind::PortLost:
        fate.kind = Kind::Lost;
        return failAll(fate);
    // The callers deal with a reply themselves before coming here, so this case only completes the
    // switch.
    case Answer::Kind::Replied:
        break;
    }
}

std::optional<GeneratorRefusal> GeneratorDriver::rangeRefusal(GeneratorSetting setting,
                                                              std::int64_t value) const
{
    return refusalOf(rangeOf(setting, value));
}

RangeCheck GeneratorDriver::rangeOf(GeneratorSetting setting, std::int64_t value) const
{
    if (!m_unit) {
        // Before the model is known, only what no model takes.
        const bool neverNegative =
            setting == GeneratorSetting::Frequency || setting == GeneratorSetting::Amplitude;
        return neverNegative && value < 0 ? RangeCheck::BelowMinimum : RangeCheck::Within;
    }
    switch (setting) {
    case GeneratorSetting::Frequency:
        return checkFrequency(value, m_unit->maximumMicrohertz);
    case GeneratorSetting::Amplitude:
        return checkAmplitude(value, *m_unit->model);
    case GeneratorSetting::Offset:
        return checkOffset(value, *m_unit->model);
    // These have no range to check here; whether such a value can be sent is left to
    // commandToSet().
    case GeneratorSetting::Output:
    case GeneratorSetting::Waveform:
        break;
    }
    return RangeCheck::Within;
}

void GeneratorDriver::finishCurrent(GeneratorFate fate)
{
    // There must be a current job. It is cleared before its listeners' news is added, so that
    // step() finds the way free for the next.
    Job job = std::move(*std::exchange(m_current, std::nullopt));
    // A read updates this as well as a set. A failed set leaves the earlier value, even when the
    // fate says what the unit holds instead.
    if (fate.kind == Kind::Holds && job.setting == GeneratorSetting::Frequency) {
        m_lastHeldFrequency = fate.value;
    }
    tell(std::move(job), std::move(fate));
}

void GeneratorDriver::failAll(const GeneratorFate& fate)
{
    if (m_current) {
        finishCurrent(fate);
    }
    std::deque<Job> waiting = std::exchange(m_waiting, {});
    for (Job& job : waiting) {
        tell(std::move(job), fate);
    }
}

void GeneratorDriver::tell(Job job, GeneratorFate fate)
{
    // The fate is this job's own copy, so one failure shared by many jobs still names each job's
    // setting and device. A job that never left the queue has no device yet and gets the port's
    // present one.
    fate.setting = job.setting;
    fate.device = job.device.empty() ? m_port.device() : std::move(job.device);
    for (Listener& listener : job.listeners) {
        if (listener.done) {
            m_news.add([done = std::move(listener.done), fate] { done(fate); });
        }
    }
}

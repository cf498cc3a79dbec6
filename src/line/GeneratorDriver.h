#pragma once

#include "CommandExchange.h"
#include "GeneratorFate.h"
#include "GeneratorPacing.h"
#include "Identification.h"
#include "ListenerNews.h"
#include "Resolution.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SerialPort;

// Everyone who sets a FeelTech or JDS6600-family generator does it here, as
// the synthesizer's callers go through its frame pacer. After the port
// opens, the unit is asked for its model (Identification) before anything
// else is written to it; a model the user named is only checked. Then one
// command at a time: the next goes when the reply to the last has come or
// its timeout has passed, so the line runs at the unit's own pace, however
// slow, with no sleeps. While one setting is on its way, the newest value
// asked for of each other setting waits, replacing an older one of the same
// setting in its place, so that a fast sweep never queues behind a slow
// unit. A set is done once the unit has acknowledged it and read back what
// it holds (judgeSet); silence, garbage or another value is the line's
// failure, never told as output.
//
// Listeners are told after the driver's own step, as the frame pacer's are
// (ListenerNews): exactly once each, unless the driver is gone first.
class GeneratorDriver final : public QObject
{
    Q_OBJECT

public:
    struct Listener
    {
        // The command carrying the caller's value (or a newer one) was
        // written to the port, the value at the unit's step.
        std::function<void(const GeneratorWritten&)> written;
        // Exactly once, unless the driver is gone first.
        std::function<void(const GeneratorFate&)> done;
    };

    // The port is configured by its owner (GeneratorLine).
    GeneratorDriver(SerialPort& port, GeneratorChoice choice,
                    std::chrono::milliseconds replyTimeout = GeneratorPacing::kReplyTimeout,
                    QObject* parent = nullptr);

    // Queues a setting of channel 1 (values as GeneratorSetting says),
    // opening the port if need be. A value out of the unit's range, or a
    // port that will not open, comes back at once and the listener is never
    // called; before the model is known only what no unit takes (a negative
    // frequency or amplitude) is refused here, the rest once it is known.
    std::optional<GeneratorRefusal> submit(GeneratorSetting setting, std::int64_t value,
                                           Listener listener);

    // Asks the unit what it holds of a setting (as an SDG's C1:BSWV? reads
    // back), in its turn among the settings: done as Holds with the value,
    // or why not; never told as written. A port that will not open comes
    // back at once. A read of the same setting still waiting answers both.
    std::optional<GeneratorRefusal> read(GeneratorSetting setting, Listener listener);

    // The newest frequency asked for that has not failed: waiting, on its
    // way, or the last the unit held (or was read to hold); at the unit's
    // resolution once its model is known. Nothing before the first.
    std::optional<std::int64_t> latestFrequency() const;
    // How many settings have been submitted, so that a caller can tell
    // whether another caller has asked for one since its own.
    std::uint64_t submissions() const { return m_submissions; }
    // Whether a setting waits or is on its way, or the unit is being asked.
    bool busy() const { return m_exchange.busy() || !m_waiting.empty() || m_current.has_value(); }
    // For the port's owner, who has its events: bytes arrived
    // (comEvReceive), so that a reply is taken at once. Without it the
    // driver looks for replies every millisecond.
    void received() { m_exchange.received(); }

    // The unit found on the port, once its model is known.
    const std::optional<IdentifiedGenerator>& unit() const { return m_unit; }

signals:
    // The unit on device was found to be this model, and how it was chosen
    // (a guess between two models alike is for the user to be told). Told
    // after the driver's step, as listeners are: the first setting waiting
    // for the model is then on its way.
    void identified(const IdentifiedGenerator& unit, const std::string& device);

private:
    struct Job
    {
        GeneratorSetting setting;
        std::int64_t value;
        std::vector<Listener> listeners;
        // Once written: the device it went to.
        std::string device = {};
        // A read of the setting rather than a set.
        bool reads = false;
    };
    using AnswerStep = void (GeneratorDriver::*)(const CommandExchange::Answer&);

    void step();
    std::optional<PortFailure> openPort();
    bool portReady();
    void identify();
    void continueIdentification();
    void identificationAnswered(const CommandExchange::Answer& answer);
    std::deque<Job>::iterator waitingJob(GeneratorSetting setting, bool reads);
    void writeNext();
    void readNext();
    void readAnswered(const CommandExchange::Answer& answer);
    void acknowledged(const CommandExchange::Answer& answer);
    void readBackAnswered(const CommandExchange::Answer& answer);
    bool exchange(const GeneratorCommand& command, AnswerStep next);
    void answerLost(const CommandExchange::Answer& answer);
    std::optional<GeneratorRefusal> rangeRefusal(GeneratorSetting setting,
                                                 std::int64_t value) const;
    RangeCheck rangeOf(GeneratorSetting setting, std::int64_t value) const;
    void finishCurrent(GeneratorFate fate);
    void failAll(const GeneratorFate& fate);
    void tell(Job job, GeneratorFate fate);
    std::optional<std::int64_t> waitingFrequency() const;
    // A value as the unit would be sent it, once its model is known.
    std::int64_t asSent(GeneratorSetting setting, std::int64_t value) const;

    SerialPort& m_port;
    GeneratorChoice m_choice;
    CommandExchange m_exchange;
    std::optional<Identification> m_identification;
    std::optional<IdentifiedGenerator> m_unit;
    // The device the unit was found on: another one is asked anew.
    std::string m_unitDevice;
    // Asked for, not yet written, oldest first; one per setting.
    std::deque<Job> m_waiting;
    // Written, its acknowledgement or read-back awaited.
    std::optional<Job> m_current;
    std::string m_acknowledgement;
    std::optional<std::int64_t> m_lastHeldFrequency;
    std::uint64_t m_submissions = 0;
    std::uint64_t m_stalls = 0;
    ListenerNews m_news{*this};
};

#pragma once

#include "ScpiTarget.h"

#include <QObject>

#include <memory>

struct ServingLock;

// The line as SCPI clients' threads reach it, through the event loop's
// thread, where the line lives. Every call comes holding the serving lock.
// What changes the line is handed to the loop and returns at once; what
// reads it is asked of the loop and waited for, the lock given up
// meanwhile so that the line's own news can be told. Both go one queue, so
// a read sees every change a client asked for before it. What the line
// tells (done) is told on the loop's thread, holding the lock.
class ThreadedScpiTarget final : public QObject, public ScpiTarget
{
    Q_OBJECT

public:
    // line: the real one, on this object's thread.
    ThreadedScpiTarget(ScpiTarget& line, std::shared_ptr<ServingLock> serving,
                       QObject* parent = nullptr);

    void setFrequency(std::int64_t hertz, Done done) override;
    std::int64_t frequency() const override;
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override;
    void startSweep(const SweepSettings& settings, Done done) override;
    void stopSweep() override;
    bool sweeping() const override;

private:
    // Done, told holding the lock.
    Done holdingTheLock(Done done) const;
    // Posted to the loop's thread, in order.
    template <typename Call> void hand(Call call) const;
    // What read answers on the loop's thread; nothing's default once the
    // server closes.
    template <typename Read> auto ask(Read read) const;

    ScpiTarget& m_line;
    std::shared_ptr<ServingLock> m_serving;
};

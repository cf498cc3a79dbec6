#pragma once

#include "ReplyLines.h"
#include "SimulatorTerminal.h"
#include "StandInUnit.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QSocketNotifier;
class QTextStream;
class QTimer;

// A stand-in function generator on a pseudo-terminal: the program opens the
// slave, this end reads its command lines off the master, answers them as
// the model would (StandInUnit) and prints each command it took. Its faults
// on demand: every reply late, replies missing or garbled from some
// command on.
class VirtualGenerator final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool json = false;
        bool noise = false;
        std::optional<int> hangupAfter;  // commands, then the far end hangs up
        int replyDelayMs = 0;            // every reply this late
        std::optional<int> noReplyAfter; // commands answered, then none
        std::optional<int> garbleAfter;  // commands answered cleanly, then garbled
    };

    VirtualGenerator(const StandInModel& model, Options options, QTextStream& out,
                     QTextStream& errors);
    ~VirtualGenerator() override;

    bool start();
    QString devicePath() const { return m_terminal.slavePath(); }

signals:
    void finished(int exitStatus);

private:
    void onReadable();
    void checkLineSettings();
    void take(const ReplyLines::Line& line);
    void report(const TakenCommand& taken, bool answered, bool garbled);
    void reply(std::string bytes);
    std::string garbled(const std::string& reply) const;
    void sendNoise();

    const StandInModel& m_model;
    Options m_options;
    QTextStream& m_out;
    QTextStream& m_errors;
    SimulatorTerminal m_terminal;
    QSocketNotifier* m_readable = nullptr;
    QTimer* m_noise = nullptr;
    StandInUnit m_unit;
    ReplyLines m_lines; // the same framing both ways: lines end at LF, a CR before it dropped
    int m_commands = 0;
    // Late replies (--reply-delay) not yet written, and whether the last
    // command came when there were none.
    int m_repliesOnTheirWay = 0;
    bool m_awaited = true;
    QString m_warnedSettings;
};

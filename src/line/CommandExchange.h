#pragma once

#include "GeneratorCommand.h"
#include "ReplyLines.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

class SerialPort;

// One command on a generator's line at a time: written whole, and its reply
// line awaited until it comes (looked for every kReplyCheck, and at once
// when told of the port's receive event), its timeout passes or the port
// closes. What arrived before the command is no reply to it and is dropped.
// The caller hears once, from the event loop or the port's event, never
// from inside send().
class CommandExchange final : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        enum class Kind
        {
            Replied,  // line holds the reply, without its end
            Overlong, // a reply longer than any the family sends
            TimedOut,
            PortLost, // the port closed while the reply was awaited
        };
        Kind kind;
        std::string line = {};
    };
    using AnswerHandler = std::function<void(const Answer&)>;

    CommandExchange(SerialPort& port, std::chrono::milliseconds timeout, QObject* parent = nullptr);

    // False, and nothing written, when the transmit queue has no room for
    // the whole command.
    bool send(const GeneratorCommand& command, AnswerHandler handler);
    bool busy() const { return static_cast<bool>(m_handler); }
    // The port's receive event: a reply is taken at once, rather than at
    // the next look (GeneratorPacing::kReplyCheck).
    void received();

private:
    void check();
    void finish(Answer answer);

    SerialPort& m_port;
    std::chrono::milliseconds m_timeout;
    ReplyLines m_lines;
    AnswerHandler m_handler;
    std::chrono::steady_clock::time_point m_deadline{};
    QTimer m_timer;
};

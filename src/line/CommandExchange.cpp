/*
 * Runs one command and reply at a time over the port. send() clears old input, writes the command
 * and starts the timer; from then on check(), called by the timer or by received(), looks for a
 * line, a closed port or the deadline, in that order. Whichever comes first goes through finish()
 * to the handler, whose presence is what busy() reports.
 */
#include "CommandExchange.h"

#include "GeneratorPacing.h"
#include "SerialPort.h"

#include <utility>

CommandExchange::CommandExchange(SerialPort& port, std::chrono::milliseconds timeout,
                                 QObject* parent)
    : QObject(parent), m_port(port), m_timeout(timeout)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(GeneratorPacing::kReplyCheck);
    connect(&m_timer, &QTimer::timeout, this, &CommandExchange::check);
}

// Call it only when not busy(): a second send would replace the waiting handler, which would then
// never be called.
bool CommandExchange::send(const GeneratorCommand& command, AnswerHandler handler)
{
    if (m_port.OutBufferSize() - m_port.OutBufferCount() < static_cast<int>(command.bytes.size())) {
        return false;
    }
    m_port.discardInput();
    // Half a line left from an earlier reply would otherwise become the start of this one.
    m_lines.clear();
    // One write: the JDS units do not execute a command typed slowly.
    m_port.setOutput(command.bytes);
    m_handler = std::move(handler);
    m_deadline = std::chrono::steady_clock::now() + m_timeout;
    m_timer.start();
    return true;
}

void CommandExchange::received()
{
    // Without a handler there is nobody to answer, and calling an empty std::function throws.
    if (busy()) {
        check();
    }
}

void CommandExchange::check()
{
    // Input is read before the port and the clock are looked at, so a reply that has already
    // arrived wins over both.
    if (m_port.InBufferCount() > 0) {
        const std::vector<ReplyLines::Line> lines = m_lines.feed(m_port.Input());
        if (!lines.empty()) {
            const ReplyLines::Line& reply = lines.front();
            return finish(reply.overlong ? Answer{Answer::Kind::Overlong}
                                         : Answer{Answer::Kind::Replied, reply.text});
        }
    }
    if (!m_port.PortOpen()) {
        return finish({Answer::Kind::PortLost});
    }
    if (std::chrono::steady_clock::now() >= m_deadline) {
        // What is still on its way out would be taken for the next command.
        m_port.discardOutput();
        finish({Answer::Kind::TimedOut});
    }
}

void CommandExchange::finish(Answer answer)
{
    // The timer stops and the handler is emptied before the call, so that the handler may send the
    // next command and keep its timer.
    m_timer.stop();
    std::exchange(m_handler, {})(answer);
}

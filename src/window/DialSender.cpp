#include "DialSender.h"

#include "FrequencyLine.h"
#include "SetFrequencyAction.h"
#include "StatusLine.h"

#include <QPointer>
#include <QWidget>

DialSender::DialSender(QWidget& window, SetFrequencyAction& action, FrequencyLine& line,
                       StatusLine& statusLine)
    : QObject(&window), m_action(action), m_line(line), m_statusLine(statusLine)
{
}

void DialSender::sendFields(const FrequencyFields& fields, const std::string& decimalPoint)
{
    const auto dial = m_action.dialOfFields(fields, decimalPoint);
    if (const auto* refusal = std::get_if<SetOutcome>(&dial)) {
        m_statusLine.present(*refusal);
        return;
    }
    send(std::get<std::int32_t>(dial));
}

void DialSender::sendTuned(std::int32_t dialHz)
{
    if (std::holds_alternative<std::int32_t>(m_action.settableDial(dialHz))) {
        send(dialHz);
    }
}

void DialSender::send(std::int32_t dialHz)
{
    FrequencyLine::Listener listener;
    // Set as the frame is written, as the user expects of Set; taken back
    // if it never reaches the line. A generator's is set once it holds it.
    // The line outlives the window: news that comes after it is dropped.
    listener.written = [sender = QPointer(this)](const LineWritten& written) {
        if (const auto* sent = std::get_if<FrameSent>(&written); sender && sent) {
            sender->m_statusLine.present(*sent);
        }
    };
    listener.done = [sender = QPointer(this)](const LineFate& fate) {
        if (sender) {
            std::visit([&](const auto& own) { sender->m_statusLine.presentFate(own); }, fate);
        }
    };
    if (const auto refusal = m_line.setFrequency(microhertzOf(dialHz), std::move(listener))) {
        m_statusLine.present(*refusal);
    }
}

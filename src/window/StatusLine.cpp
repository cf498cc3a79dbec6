#include "StatusLine.h"

#include "FieldFont.h"
#include "MessageBoxService.h"
#include "SetFrequencyAction.h"
#include "SetOutcomeText.h"

#include <QLabel>

StatusLine::StatusLine(QLabel& label, const SetFrequencyAction& action,
                       MessageBoxService& messageBox, std::string groupSeparator, QObject* parent)
    : QObject(parent), m_label(label), m_action(action), m_messageBox(messageBox),
      m_groupSeparator(std::move(groupSeparator)), m_font(label.font())
{
}

void StatusLine::show(const QString& text)
{
    m_label.setFont(fontFitting(m_font, text, m_label.contentsRect().width(), 6));
    m_label.setText(text);
    m_label.setToolTip(text);
    m_label.setAccessibleName(text);
}

void StatusLine::present(const SetOutcome& outcome)
{
    if (const auto* sent = std::get_if<FrameSent>(&outcome)) {
        const std::string status = SetOutcomeText::status(sent->frequencyHz, m_groupSeparator);
        show(QString::fromStdString(m_action.setup().isIdentity()
                                        ? status
                                        : SetOutcomeText::withWire(status, sent->wireHz)));
        return;
    }
    clearIfOffTheLine(outcome);
    m_messageBox.showCritical(SetOutcomeText::refusal(outcome), SetOutcomeText::title());
}

void StatusLine::presentFate(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        return;
    case FrameFate::Kind::NotTaken:
        clear();
        if (fate.stallNumber != m_stallShown) {
            m_stallShown = fate.stallNumber;
            showCriticalLater(SetOutcomeText::lineNotTakingData(fate.device),
                              SetOutcomeText::title());
        }
        return;
    case FrameFate::Kind::Lost:
        // The port's own event tells the user the device went.
        clear();
        return;
    case FrameFate::Kind::Refused:
        clearIfOffTheLine(*fate.refusal);
        showCriticalLater(SetOutcomeText::refusal(*fate.refusal), SetOutcomeText::title());
        return;
    }
}

void StatusLine::clearIfOffTheLine(const SetOutcome& refusal)
{
    // A frame that could not be put on the line leaves nothing that claims
    // it is being output; a refused input changes nothing on the line.
    if (std::holds_alternative<PortFailure>(refusal) ||
        std::holds_alternative<TransmitQueueFull>(refusal)) {
        clear();
    }
}

void StatusLine::showCriticalLater(std::string text, std::string title)
{
    // A box is a modal loop of its own: shown from the event loop, never
    // from inside the call that brought the news.
    QMetaObject::invokeMethod(
        this,
        [this, text = std::move(text), title = std::move(title)] {
            m_messageBox.showCritical(text, title);
        },
        Qt::QueuedConnection);
}

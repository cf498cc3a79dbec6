/*
 * Turns the outcomes of setting a frequency into label text and error boxes. present() takes the
 * immediate answer and shows its box directly; the two presentFate() overloads take later news and
 * queue theirs through showCriticalLater(). Every label change goes through show(), and clear() is
 * show() with empty text. Both overloads share m_stallShown, so a stall told by one is not told
 * again by the other. The label, action, line and box service are held by reference and must
 * outlive this object.
 */
#include "StatusLine.h"

#include "FieldFont.h"
#include "GeneratorLineText.h"
#include "MessageBoxService.h"
#include "SetFrequencyAction.h"
#include "SetOutcomeText.h"

#include <QLabel>

// m_font copies the label's font before show() first changes it.
StatusLine::StatusLine(QLabel& label, const SetFrequencyAction& action, FrequencyLine& line,
                       MessageBoxService& messageBox, std::string groupSeparator, QObject* parent)
    : QObject(parent), m_label(label), m_action(action), m_line(line), m_messageBox(messageBox),
      m_groupSeparator(std::move(groupSeparator)), m_font(label.font())
{
}

void StatusLine::show(const QString& text)
{
    // Fitting starts from the original font; starting from the label's current one would leave the
    // type small after a long text.
    m_label.setFont(fontFitting(m_font, text, m_label.contentsRect().width(), 6));
    m_label.setText(text);
    m_label.setToolTip(text);
    m_label.setAccessibleName(text);
}

void StatusLine::present(const SetOutcome& outcome)
{
    if (const auto* sent = std::get_if<FrameSent>(&outcome)) {
        const std::string status = SetOutcomeText::status(sent->frequencyHz, m_groupSeparator);
        // An identity setup sends the dial's own frequency, so the wire's is added only for other
        // setups.
        show(QString::fromStdString(m_action.setup().isIdentity()
                                        ? status
                                        : SetOutcomeText::withWire(status, sent->wireHz)));
        return;
    }
    clearIfOffTheLine(outcome);
    m_messageBox.showCritical(refusalText(outcome), SetOutcomeText::title());
}

std::string StatusLine::refusalText(const SetOutcome& refusal)
{
    // Out of range is worded with the generator's own highest frequency when the line has a
    // generator; other refusals get the common text.
    if (std::holds_alternative<OutOfRange>(refusal) && m_line.generator()) {
        return GeneratorLineText::outOfRange(m_line.frequencyRange().highestMicrohertz);
    }
    return SetOutcomeText::refusal(refusal);
}

void StatusLine::presentFate(const GeneratorFate& fate)
{
    switch (fate.kind) {
    // Holds must come with a value, and Refused below with a refusal: both are dereferenced
    // unchecked.
    case GeneratorFate::Kind::Holds:
        show(QString::fromStdString(GeneratorLineText::holding(
            *fate.value, m_line.frequencyRange().resolutionPowerOfTen, m_groupSeparator)));
        return;
    case GeneratorFate::Kind::Refused: {
        const SetOutcome refusal = refusalOutcome(*fate.refusal);
        clearIfOffTheLine(refusal);
        showCriticalLater(refusalText(refusal), SetOutcomeText::title());
        return;
    }
    case GeneratorFate::Kind::Lost:
        clear(); // the port's own event tells the user the device went
        return;
    case GeneratorFate::Kind::Stalled:
        clear();
        // The label is cleared every time, the box shown once per stall: numbers 3, 3, 4 give two
        // boxes. The count starts at 0, so a stall numbered 0 brings none.
        if (fate.stallNumber == m_stallShown) {
            return;
        }
        m_stallShown = fate.stallNumber;
        break;
    case GeneratorFate::Kind::LineError:
    case GeneratorFate::Kind::NotIdentified:
        clear();
        break;
    }
    // Reached by a new stall, a line error or an unidentified generator; no text means no box.
    if (auto text = GeneratorLineText::lineFailure(fate)) {
        showCriticalLater(std::move(*text), SetOutcomeText::title());
    }
}

void StatusLine::presentModel(const IdentifiedGenerator& unit, const std::string& device)
{
    // The text may have line breaks; the label gets it as one line.
    show(QString::fromStdString(GeneratorLineText::modelFound(unit, device))
             .replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void StatusLine::presentFate(const FrameFate& fate)
{
    switch (fate.kind) {
    // The frame went out, so the status present() showed still stands.
    case FrameFate::Kind::Left:
        return;
    case FrameFate::Kind::NotTaken:
        clear();
        // The label is already cleared, so a repeat of the same stall just skips the box.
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
            // The lambda owns its strings, since the caller's are gone by the time it runs. With
            // this as the context object, Qt drops the queued call if the status line is destroyed
            // first.
            m_messageBox.showCritical(text, title);
        },
        Qt::QueuedConnection);
}

/*
 * Turns what happens on the line into journal text. Port events go straight to tell() when they
 * have a text; the target's fates are unpacked by type into the two onFate overloads. Both
 * overloads share the last stall number told and a flag for a refusal already told, so repeated
 * failures stay quiet whichever kind of line reports them.
 */
#include "LineJournal.h"

#include "CommEventText.h"
#include "GeneratorLineText.h"
#include "LinePort.h"
#include "LineTarget.h"
#include "SetOutcomeText.h"

#include <QTextStream>

LineJournal::LineJournal(LinePort& port, LineTarget& target, QTextStream& errors, QObject* parent)
    : QObject(parent), m_errors(errors)
{
    connect(&port, &LinePort::lineEvent, this, &LineJournal::onLineEvent);
    connect(&target, &LineTarget::lineFate, this, [this](const LineFate& fate) {
        std::visit([this](const auto& own) { onFate(own); }, fate);
    });
}

void LineJournal::onLineEvent(std::int16_t event)
{
    if (const auto text = commEventJournalText(event)) {
        tell(*text);
    }
}

void LineJournal::onFate(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        // A success rearms the refusal message. The stall number needs no reset, because a new
        // stall is recognised by its different number.
        m_refusalTold = false;
        return;
    case FrameFate::Kind::NotTaken:
        // Stall numbers 3, 3, 4 give two lines: the second frame held by stall 3 adds nothing.
        if (fate.stallNumber != m_stallTold) {
            m_stallTold = fate.stallNumber;
            tell(SetOutcomeText::lineNotTakingData(fate.device));
        }
        return;
    case FrameFate::Kind::Lost:
        return; // the port's own event told of it
    case FrameFate::Kind::Refused:
        // A frequency out of range is the client's to hear, not the line's.
        if (std::holds_alternative<OutOfRange>(*fate.refusal) || m_refusalTold) {
            return;
        }
        m_refusalTold = true;
        tell(SetOutcomeText::refusal(*fate.refusal));
        return;
    }
}

void LineJournal::onFate(const GeneratorFate& fate)
{
    switch (fate.kind) {
    case GeneratorFate::Kind::Holds:
        m_refusalTold = false;
        return;
    case GeneratorFate::Kind::Stalled:
        if (fate.stallNumber == m_stallTold) {
            return;
        }
        m_stallTold = fate.stallNumber;
        break;
    case GeneratorFate::Kind::Lost:
        return; // the port's own event told of it
    case GeneratorFate::Kind::Refused:
        // Passed on as a frame's refusal, so the out-of-range filter and the told-once flag apply
        // here too; the zeros are not read for this kind.
        onFate(
            FrameFate{FrameFate::Kind::Refused, 0, refusalOutcome(*fate.refusal), 0, fate.device});
        return;
    case GeneratorFate::Kind::LineError:
    case GeneratorFate::Kind::NotIdentified:
        break;
    }
    if (const auto text = GeneratorLineText::lineFailure(fate)) {
        tell(*text);
    }
}

void LineJournal::tell(const std::string& text)
{
    // One line each, as a journal reads it.
    m_errors << "orlend: "
             << QString::fromStdString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
             << Qt::endl;
}

#include "LineJournal.h"

#include "CommEventText.h"
#include "FramePacer.h"
#include "LinePort.h"
#include "LineTarget.h"
#include "SetOutcomeText.h"

#include <QTextStream>

LineJournal::LineJournal(LinePort& port, LineTarget& target, QTextStream& errors, QObject* parent)
    : QObject(parent), m_errors(errors)
{
    connect(&port, &LinePort::lineEvent, this, &LineJournal::onLineEvent);
    connect(&target, &LineTarget::frameFate, this, &LineJournal::onFrameFate);
}

void LineJournal::onLineEvent(std::int16_t event)
{
    if (const auto text = commEventJournalText(event)) {
        tell(*text);
    }
}

void LineJournal::onFrameFate(const FrameFate& fate)
{
    switch (fate.kind) {
    case FrameFate::Kind::Left:
        m_refusalTold = false;
        return;
    case FrameFate::Kind::NotTaken:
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

void LineJournal::tell(const std::string& text)
{
    // One line each, as a journal reads it.
    m_errors << "orlend: "
             << QString::fromStdString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
             << Qt::endl;
}

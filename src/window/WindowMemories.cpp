/*
 * Keeps the window's copy of the frequency memories and turns user actions into changes of it.
 * Where the list is about to be edited it is first read again through refreshed(), then altered in
 * m_memories, and changed() tells the list before and after so that the receiver can work out the
 * edit.
 */
#include "WindowMemories.h"

#include "FrequencyEntry.h"
#include "MemoryDialog.h"
#include "MemoryText.h"
#include "MessageBoxService.h"
#include "StatusLine.h"

#include <utility>

WindowMemories::WindowMemories(QWidget& window, FrequencyEntry& entry, StatusLine& statusLine,
                               MessageBoxService& messageBox)
    : QObject(&window), m_window(window), m_entry(entry), m_statusLine(statusLine),
      m_messageBox(messageBox)
{
}

void WindowMemories::setSource(Source source)
{
    m_source = std::move(source);
    refreshed();
}

const FrequencyMemories& WindowMemories::refreshed()
{
    // Without a source the copy last given by set() stands.
    if (m_source) {
        m_memories = m_source();
    }
    return m_memories;
}

void WindowMemories::recall(const QString& name)
{
    // Looks in the copy as it is, without a refresh; a name no longer there does nothing.
    if (const FrequencyMemory* memory = findMemory(m_memories, name.toStdString())) {
        m_entry.show(static_cast<std::int32_t>(memory->hertz));
        emit recalled();
    }
}

void WindowMemories::askToStore()
{
    const FrequencyResult result = m_entry.result();
    if (const auto* notANumber = std::get_if<FieldNotANumber>(&result)) {
        m_statusLine.present(*notANumber);
        return;
    }
    const auto* frequencyHz = std::get_if<std::int32_t>(&result);
    if (!frequencyHz || *frequencyHz < 0) {
        m_statusLine.present(OutOfRange{});
        return;
    }
    const std::optional<QString> name = MemoryDialog::askName(&m_window, *frequencyHz);
    if (!name) {
        return;
    }
    // Read after the name was asked for, as the memories may have changed while that dialog was
    // open. It has to be a copy: storeMemory() alters m_memories in place.
    const FrequencyMemories before = refreshed();
    if (!storeMemory(m_memories, name->toStdString(), *frequencyHz)) {
        m_messageBox.showCritical(MemoryText::tooMany());
        return;
    }
    emit changed(before, m_memories);
}

void WindowMemories::manage()
{
    // Built when asked for: the window's start does not pay for it.
    MemoryDialog dialog(refreshed(), &m_window);
    // Each edit of the dialog's is told as the dialog made it, from what it
    // showed before it.
    connect(&dialog, &MemoryDialog::memoriesChanged, this,
            [this, shown = m_memories](const FrequencyMemories& kept) mutable {
                // With edits leading from A to B to C, exchange() makes this tell A and B, then B
                // and C.
                m_memories = kept;
                emit changed(std::exchange(shown, kept), kept);
            });
    connect(&dialog, &MemoryDialog::recallAsked, this, &WindowMemories::recall);
    dialog.exec();
}

#pragma once

#include "FrequencyMemory.h"

#include <QObject>
#include <QString>

#include <functional>

class FrequencyEntry;
class MessageBoxService;
class QWidget;
class StatusLine;

// The memories as the window shows them and uses them: a memory recalled
// into the fields, the fields' frequency stored under a name asked for,
// and the dialog that renames, deletes, imports and exports them. The
// caller applies each change to the memories as they are now, and tells
// them back.
class WindowMemories final : public QObject
{
    Q_OBJECT

public:
    // window: the dialogs' parent; entry: the fields; statusLine: where a
    // frequency that cannot be stored is told. All outlive it.
    WindowMemories(QWidget& window, FrequencyEntry& entry, StatusLine& statusLine,
                   MessageBoxService& messageBox);

    using Source = std::function<FrequencyMemories()>;
    // Where the memories are found, as they are now, whenever they are
    // shown or used (another process may change them meanwhile).
    void setSource(Source source);
    // The memories as they are now, after a change.
    void set(const FrequencyMemories& memories) { m_memories = memories; }
    // The memories as the source has them now.
    const FrequencyMemories& refreshed();

    void recall(const QString& name);
    void askToStore();
    void manage();

signals:
    // A memory was shown in the fields.
    void recalled();
    // The user stored, renamed, deleted or imported memories: before is what
    // the window showed, after what the user made of it.
    void changed(const FrequencyMemories& before, const FrequencyMemories& after);

private:
    QWidget& m_window;
    FrequencyEntry& m_entry;
    StatusLine& m_statusLine;
    MessageBoxService& m_messageBox;
    FrequencyMemories m_memories;
    Source m_source;
};

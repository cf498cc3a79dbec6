#pragma once

#include "FrequencyMemory.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QListWidget;

// The memories kept: recall, rename and delete them, and read or write them
// as CSV (a header line "name,hertz").
class MemoryDialog final : public QDialog
{
    Q_OBJECT

public:
    // The name to keep frequencyHz under, asked in a box of its own;
    // nothing when the user cancels or gives none.
    static std::optional<QString> askName(QWidget* parent, std::int32_t frequencyHz);

    MemoryDialog(const FrequencyMemories& memories, QWidget* parent = nullptr);

    const FrequencyMemories& memories() const { return m_memories; }

signals:
    // The list changed; the caller keeps it.
    void memoriesChanged(const FrequencyMemories& memories);
    void recallAsked(const QString& name);

private:
    void refill();
    std::string selectedName() const;
    void recall();
    void rename();
    void remove();
    void importCsv();
    void exportCsv();
    void changed();

    FrequencyMemories m_memories;
    QListWidget* m_list = nullptr;
};

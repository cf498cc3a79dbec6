#include "MemoryCommands.h"

#include "MemoryCsv.h"
#include "MemoryText.h"
#include "SetCommand.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// A file of memories is a few kilobytes; anything past this is no such file.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

} // namespace

QString formatMemoryList(const FrequencyMemories& memories)
{
    QString list;
    for (const FrequencyMemory& memory : memories) {
        list += QString::fromStdString(MemoryText::listLine(memory)) + QLatin1Char('\n');
    }
    return list;
}

int importMemoryCsv(const QString& path, FrequencyMemories& memories, QTextStream& errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
        const QString reason =
            file.isOpen() ? QStringLiteral("16 MB を超えています") : file.errorString();
        errors << QString::fromStdString(
                      MemoryText::cannotRead(path.toStdString(), reason.toStdString()))
               << Qt::endl;
        return SetCommandStatus::kRefusedInput;
    }
    const QByteArray text = file.readAll();
    const MemoryCsvRead read = readMemoryCsv(std::string_view(text.constData(), text.size()));
    for (const FrequencyMemory& memory : read.memories) {
        storeMemory(memories, memory.name, memory.hertz);
    }
    for (const MemoryCsvProblem& problem : read.problems) {
        errors << path << ": " << QString::fromStdString(MemoryText::problem(problem)) << Qt::endl;
    }
    return read.problems.empty() ? SetCommandStatus::kSent : SetCommandStatus::kRefusedInput;
}

int exportMemoryCsv(const QString& path, const FrequencyMemories& memories, QTextStream& out,
                    QTextStream& errors)
{
    const QByteArray csv = QByteArray::fromStdString(writeMemoryCsv(memories));
    if (path == QLatin1String("-")) {
        out << csv;
        out.flush();
        return SetCommandStatus::kSent;
    }
    // Whole or not at all: a file cut short would lose memories on import.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        errors << QString::fromStdString(
                      MemoryText::cannotWrite(path.toStdString(), file.errorString().toStdString()))
               << Qt::endl;
        return SetCommandStatus::kRefusedInput;
    }
    return SetCommandStatus::kSent;
}

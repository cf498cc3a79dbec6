#include "MemoryFile.h"

#include "Translations.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A file of memories is a few kilobytes; anything past this is no such file.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

// Written and flushed to the system, or why not: a full disk or /dev/full
// fails here, not silently.
std::optional<QString> writtenWhole(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace

std::variant<MemoryCsvRead, QString> readMemoryFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    // A pipe or a device has no size to test first: read up to one byte
    // past the limit, and refuse what reaches it.
    QByteArray text;
    while (text.size() <= kLargestFile) {
        const QByteArray chunk = file.read(kLargestFile + 1 - text.size());
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                return file.errorString();
            }
            break;
        }
        text += chunk;
    }
    if (text.size() > kLargestFile) {
        return translate("MemoryFile", "16 MB を超えています");
    }
    return readMemoryCsv(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::optional<QString> writeMemoryFile(const QString& path, const FrequencyMemories& memories)
{
    const QByteArray csv = QByteArray::fromStdString(writeMemoryCsv(memories));
    if (const QFileInfo target(path); target.exists() && !target.isFile()) {
        // A device or a pipe is written where it is: a file renamed over
        // it would replace it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return file.errorString();
        }
        return writtenWhole(file, csv);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> writeMemoryStandardOutput(const FrequencyMemories& memories)
{
    QFile file;
    if (!file.open(stdout, QIODevice::WriteOnly)) {
        return file.errorString();
    }
    return writtenWhole(file, QByteArray::fromStdString(writeMemoryCsv(memories)));
}

#include "MemoryFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

// A file of memories is a few kilobytes; anything past this is no such file.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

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
        return QStringLiteral("16 MB を超えています");
    }
    return readMemoryCsv(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::optional<QString> writeMemoryFile(const QString& path, const FrequencyMemories& memories)
{
    const QByteArray csv = QByteArray::fromStdString(writeMemoryCsv(memories));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

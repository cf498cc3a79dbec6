#pragma once

#include "MemoryCsv.h"

#include <QString>

#include <optional>
#include <variant>

// A CSV file of memories read whole, or the system's reason why not.
std::variant<MemoryCsvRead, QString> readMemoryFile(const QString& path);
// A regular file (or a new one) is replaced whole or not at all (a file cut
// short would lose memories on its next import); a device or a pipe is
// written to as it is. Nothing, or the system's reason.
std::optional<QString> writeMemoryFile(const QString& path, const FrequencyMemories& memories);
// The same on standard output.
std::optional<QString> writeMemoryStandardOutput(const FrequencyMemories& memories);

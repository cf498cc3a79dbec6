#pragma once

#include "MemoryCsv.h"

#include <QString>

#include <optional>
#include <variant>

// A CSV file of memories read whole, or the system's reason why not.
std::variant<MemoryCsvRead, QString> readMemoryFile(const QString& path);
// Written whole or not at all (a file cut short would lose memories on its
// next import); nothing, or the system's reason.
std::optional<QString> writeMemoryFile(const QString& path, const FrequencyMemories& memories);

#pragma once

#include "FrequencyMemory.h"

#include <QString>

#include <optional>

class Preferences;
class QTextStream;

// orlend --list-memories: a line per memory, in the user's order.
QString formatMemoryList(const FrequencyMemories& memories);

// orlend --import-memories FILE: every good row of the CSV added to the
// remembered memories (a name already there takes the file's frequency),
// every bad row told on errors by its line. The file is read first, then
// added to the memories as they are by then: a window or another import
// may have changed them meanwhile. 0, or 1 when a row or the file could
// not be read or the memories not be kept.
int importMemoryCsv(const QString& path, Preferences& preferences, QTextStream& errors);

// orlend --export-memories FILE ("-": out). 0, or 1 when it cannot be
// written.
int exportMemoryCsv(const QString& path, const FrequencyMemories& memories, QTextStream& out,
                    QTextStream& errors);

// orlend --memory NAME: the memory's frequency in hertz, as --set takes it;
// nothing, told on errors, when there is no such memory.
std::optional<QString> memoryFrequency(const FrequencyMemories& memories, const QString& name,
                                       QTextStream& errors);

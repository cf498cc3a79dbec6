/*
 * Carries out the command line's work on remembered frequencies: listing, CSV import and export,
 * and lookup by name. Results come back as text or an exit status, while failures are written to
 * the errors stream. Import is the one that changes stored memories, and does so through
 * Preferences after the file has been read and its problems told.
 */
#include "MemoryCommands.h"

#include "ExitStatus.h"
#include "MemoryCsv.h"
#include "MemoryFile.h"
#include "MemoryText.h"
#include "Preferences.h"
#include "Translations.h"

#include <QTextStream>

QString formatMemoryList(const FrequencyMemories& memories)
{
    QString list;
    for (const FrequencyMemory& memory : memories) {
        list += QString::fromStdString(MemoryText::listLine(memory)) + QLatin1Char('\n');
    }
    return list;
}

int importMemoryCsv(const QString& path, Preferences& preferences, QTextStream& errors)
{
    const auto file = readMemoryFile(path);
    if (const auto* reason = std::get_if<QString>(&file)) {
        errors << QString::fromStdString(
                      MemoryText::cannotRead(path.toStdString(), reason->toStdString()))
               << Qt::endl;
        return ExitStatus::kRefusedInput;
    }
    const MemoryCsvRead& read = std::get<MemoryCsvRead>(file);
    for (const MemoryCsvProblem& problem : read.problems) {
        errors << path << ": " << QString::fromStdString(MemoryText::problem(problem)) << Qt::endl;
    }
    // Only the last problem is checked for this kind. It ends the import before anything is added,
    // whereas other bad rows let the good ones through.
    if (!read.problems.empty() && read.problems.back().kind == MemoryCsvProblem::Kind::TooMany) {
        return ExitStatus::kRefusedInput;
    }
    // Fixed before the merge, so a partial import still reports failure: with four good rows and
    // one bad, the four are added and the status is 1.
    const int status = read.problems.empty() ? ExitStatus::kSent : ExitStatus::kRefusedInput;
    if (read.memories.empty()) {
        return status;
    }
    bool fits = true;
    const Preferences::MemoriesChanged changed =
        preferences.changeMemories([&](const FrequencyMemories& current) {
            // Merges into the memories handed in here, not into a copy taken earlier. An empty
            // result means they do not fit, and fits carries that out of the callback.
            std::optional<FrequencyMemories> all = withMemories(current, read.memories);
            fits = all.has_value();
            return all;
        });
    // Tested before changed.problem, so that too many memories is told in its own words.
    if (!fits) {
        errors << path << ": " << QString::fromStdString(MemoryText::tooManyToImport()) << Qt::endl;
        return ExitStatus::kRefusedInput;
    }
    if (changed.problem) {
        errors << "orlend: " << *changed.problem << Qt::endl;
        return ExitStatus::kRefusedInput;
    }
    return status;
}

int exportMemoryCsv(const QString& path, const FrequencyMemories& memories, QTextStream& out,
                    QTextStream& errors)
{
    const bool toStandardOutput = path == QLatin1String("-");
    // The CSV does not pass through this stream, so text still in its buffer would otherwise come
    // out after it.
    out.flush(); // what was written before goes first
    if (const auto reason = toStandardOutput ? writeMemoryStandardOutput(memories)
                                             : writeMemoryFile(path, memories)) {
        errors << QString::fromStdString(MemoryText::cannotWrite(
                      toStandardOutput ? filled(translate("MemoryCommands", "標準出力"))
                                       : path.toStdString(),
                      reason->toStdString()))
               << Qt::endl;
        return ExitStatus::kRefusedInput;
    }
    return ExitStatus::kSent;
}

std::optional<QString> memoryFrequency(const FrequencyMemories& memories, const QString& name,
                                       QTextStream& errors)
{
    if (const FrequencyMemory* memory = findMemory(memories, name.toStdString())) {
        return QString::number(memory->hertz);
    }
    errors << QString::fromStdString(MemoryText::noSuchMemory(name.toStdString())) << Qt::endl;
    return std::nullopt;
}

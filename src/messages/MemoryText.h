#pragma once

#include "MemoryCsv.h"

#include <string>

// What the user is told about memories, in the window and on the command line.
namespace MemoryText {
// A row of a CSV file that was not read, by its line.
std::string problem(const MemoryCsvProblem& problem);
// Past kMostMemories: one more to store, or a file to import.
// What a memory's name may not be.
std::string badName();
std::string tooMany();
std::string tooManyToImport();
std::string cannotRead(const std::string& path, const std::string& reason);
std::string cannotWrite(const std::string& path, const std::string& reason);
std::string noSuchMemory(const std::string& name);
// "    7,074,000Hz  FT8 40m": one line of the list.
std::string listLine(const FrequencyMemory& memory);
} // namespace MemoryText

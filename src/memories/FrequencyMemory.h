#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A frequency kept under a name: a band's calling frequency, a bench's test
// tone. The hertz are the dial's.
struct FrequencyMemory
{
    std::string name;
    std::int64_t hertz = 0;

    friend bool operator==(const FrequencyMemory&, const FrequencyMemory&) = default;
};

using FrequencyMemories = std::vector<FrequencyMemory>;

// The most a memory may hold: the dial of a synthesizer behind a multiplier.
inline constexpr std::int64_t kLargestMemoryHertz = 2'147'483'647;

// The memory of that name, or null.
const FrequencyMemory* findMemory(const FrequencyMemories& memories, const std::string& name);
// Keeps hertz under name: a memory of that name is replaced where it stands,
// a new one goes last.
void storeMemory(FrequencyMemories& memories, const std::string& name, std::int64_t hertz);
// False when there is no memory from, or another is already called to.
bool renameMemory(FrequencyMemories& memories, const std::string& from, const std::string& to);
bool removeMemory(FrequencyMemories& memories, const std::string& name);

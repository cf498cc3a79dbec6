#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
// More memories than a person keeps: a file with more is no list of theirs,
// and the window reads them all at its start.
inline constexpr std::size_t kMostMemories = 10'000;

// The longest name a memory may have, in characters: a menu entry's.
inline constexpr std::size_t kLongestMemoryName = 100;
// Whether a name may be a memory's: UTF-8, not empty, at most
// kLongestMemoryName characters, and none of them a control character (a
// newline or a NUL would make one memory look like two, or cut it short).
bool isMemoryName(std::string_view name);

// The memory of that name, or null.
const FrequencyMemory* findMemory(const FrequencyMemories& memories, const std::string& name);
// Keeps hertz under name: a memory of that name is replaced where it stands,
// a new one goes last. False, and nothing kept, where a new one would make
// more than kMostMemories.
[[nodiscard]] bool storeMemory(FrequencyMemories& memories, const std::string& name,
                               std::int64_t hertz);
// Memories gathered one after another as storeMemory stores them, in time
// linear in their number, for lists read from a file.
class MemoryCollector
{
public:
    explicit MemoryCollector(FrequencyMemories memories = {});
    // False, and nothing kept, where a new one would make more than
    // kMostMemories.
    [[nodiscard]] bool store(const std::string& name, std::int64_t hertz);
    FrequencyMemories take() { return std::move(m_memories); }

private:
    FrequencyMemories m_memories;
    std::unordered_map<std::string, std::size_t> m_places;
};

// Every one of more stored as storeMemory stores it; nothing where the
// memories would number more than kMostMemories.
std::optional<FrequencyMemories> withMemories(const FrequencyMemories& memories,
                                              const FrequencyMemories& more);
// What one side made of base (mine) applied to what another has made of it
// since (theirs): the names mine removed go, those it added or changed
// take its frequency, and everything else stays as theirs has it; nothing
// where the memories would number more than kMostMemories.
std::optional<FrequencyMemories> mergedMemories(const FrequencyMemories& base,
                                                const FrequencyMemories& mine,
                                                const FrequencyMemories& theirs);
// False when there is no memory from, or another is already called to.
bool renameMemory(FrequencyMemories& memories, const std::string& from, const std::string& to);
bool removeMemory(FrequencyMemories& memories, const std::string& name);

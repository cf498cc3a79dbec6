/*
 * Keeps a list of named frequencies in the order they were added, and merges two edited versions
 * of it. The free functions search the list from the front, which suits single changes;
 * MemoryCollector adds an index from name to position for long lists, and withMemories and
 * mergedMemories build on it.
 */
#include "FrequencyMemory.h"

#include "Utf8Text.h"

#include <algorithm>
#include <utility>

namespace {

// The predicate holds name by reference and must not outlive it.
auto named(const std::string& name)
{
    return [&name](const FrequencyMemory& memory) { return memory.name == name; };
}

} // namespace

bool isMemoryName(std::string_view name)
{
    std::size_t characters = 0;
    for (std::string_view rest = name; !rest.empty(); ++characters) {
        const std::optional<char32_t> c = takeCodePoint(rest);
        // The length is checked before the count goes up: a 100th character is met with the count
        // at 99 and passes, a 101st finds it at 100 and fails.
        if (!c || *c < 0x20 || (*c >= 0x7F && *c <= 0x9F) || characters == kLongestMemoryName) {
            return false;
        }
    }
    return characters > 0;
}

const FrequencyMemory* findMemory(const FrequencyMemories& memories, const std::string& name)
{
    const auto found = std::find_if(memories.begin(), memories.end(), named(name));
    return found == memories.end() ? nullptr : &*found;
}

bool storeMemory(FrequencyMemories& memories, const std::string& name, std::int64_t hertz)
{
    const auto found = std::find_if(memories.begin(), memories.end(), named(name));
    if (found != memories.end()) {
        found->hertz = hertz;
        return true;
    }
    if (memories.size() >= kMostMemories) {
        return false;
    }
    memories.push_back({name, hertz});
    return true;
}

MemoryCollector::MemoryCollector(FrequencyMemories memories) : m_memories(std::move(memories))
{
    m_places.reserve(m_memories.size());
    for (std::size_t i = 0; i < m_memories.size(); ++i) {
        // emplace keeps the first position of a repeated name, the same one findMemory would
        // return.
        m_places.emplace(m_memories[i].name, i);
    }
}

bool MemoryCollector::store(const std::string& name, std::int64_t hertz)
{
    // Looked up before the limit is checked, so a full list still takes new values for names it
    // has.
    if (const auto place = m_places.find(name); place != m_places.end()) {
        m_memories[place->second].hertz = hertz;
        return true;
    }
    if (m_memories.size() >= kMostMemories) {
        return false;
    }
    // The size before push_back is the index the new memory is about to get, so this has to come
    // first.
    m_places.emplace(name, m_memories.size());
    m_memories.push_back({name, hertz});
    return true;
}

std::optional<FrequencyMemories> withMemories(const FrequencyMemories& memories,
                                              const FrequencyMemories& more)
{
    MemoryCollector all(memories);
    for (const FrequencyMemory& memory : more) {
        if (!all.store(memory.name, memory.hertz)) {
            return std::nullopt;
        }
    }
    return all.take();
}

std::optional<FrequencyMemories> mergedMemories(const FrequencyMemories& base,
                                                const FrequencyMemories& mine,
                                                const FrequencyMemories& theirs)
{
    // Removals go first, then my changes on top. From base A=5, B=7, with mine A=6 and theirs A=5,
    // B=8, C=1, B goes although they changed it, A becomes 6 and C stays.
    FrequencyMemories merged = theirs;
    for (const FrequencyMemory& before : base) {
        if (!findMemory(mine, before.name)) {
            removeMemory(merged, before.name);
        }
    }
    FrequencyMemories changed;
    for (const FrequencyMemory& now : mine) {
        const FrequencyMemory* before = findMemory(base, now.name);
        if (!before || before->hertz != now.hertz) {
            changed.push_back(now);
        }
    }
    return withMemories(merged, changed);
}

bool renameMemory(FrequencyMemories& memories, const std::string& from, const std::string& to)
{
    const auto found = std::find_if(memories.begin(), memories.end(), named(from));
    // Renaming a memory to its own name is allowed; without the comparison it would clash with
    // itself.
    if (found == memories.end() || (from != to && findMemory(memories, to))) {
        return false;
    }
    found->name = to;
    return true;
}

bool removeMemory(FrequencyMemories& memories, const std::string& name)
{
    return std::erase_if(memories, named(name)) > 0;
}

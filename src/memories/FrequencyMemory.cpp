#include "FrequencyMemory.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

auto named(const std::string& name)
{
    return [&name](const FrequencyMemory& memory) { return memory.name == name; };
}

} // namespace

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

std::optional<FrequencyMemories> withMemories(const FrequencyMemories& memories,
                                              const FrequencyMemories& more)
{
    FrequencyMemories all = memories;
    std::unordered_map<std::string_view, std::size_t> places;
    places.reserve(memories.size() + more.size());
    all.reserve(std::min(memories.size() + more.size(), kMostMemories));
    // The names are viewed where the caller keeps them, which outlive the map.
    for (std::size_t i = 0; i < memories.size(); ++i) {
        places.emplace(memories[i].name, i);
    }
    for (const FrequencyMemory& memory : more) {
        const auto [place, isNew] = places.emplace(memory.name, all.size());
        if (!isNew) {
            all[place->second].hertz = memory.hertz;
        } else if (all.size() >= kMostMemories) {
            return std::nullopt;
        } else {
            all.push_back(memory);
        }
    }
    return all;
}

bool renameMemory(FrequencyMemories& memories, const std::string& from, const std::string& to)
{
    const auto found = std::find_if(memories.begin(), memories.end(), named(from));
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

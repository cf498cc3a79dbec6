#include "FrequencyMemory.h"

#include <algorithm>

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

void storeMemory(FrequencyMemories& memories, const std::string& name, std::int64_t hertz)
{
    const auto found = std::find_if(memories.begin(), memories.end(), named(name));
    if (found != memories.end()) {
        found->hertz = hertz;
    } else {
        memories.push_back({name, hertz});
    }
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

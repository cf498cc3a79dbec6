#include "LockFileOwner.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

std::optional<long> lockFileOwner(std::string_view content)
{
    if (content.size() == 4) {
        // Kermit's binary form: the process number as a native int. Four
        // ASCII digits would be read the same way by every other program.
        std::int32_t pid = 0;
        std::memcpy(&pid, content.data(), sizeof pid);
        return pid > 0 ? std::optional<long>(pid) : std::nullopt;
    }
    std::size_t at = content.find_first_not_of(" \t");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    long pid = 0;
    std::size_t digits = 0;
    for (; at < content.size() && std::isdigit(static_cast<unsigned char>(content[at])); ++at) {
        if (++digits > 10) {
            return std::nullopt;
        }
        pid = pid * 10 + (content[at] - '0');
    }
    // After the number: the end, or a blank or newline before a name.
    const bool ends = at == content.size() || std::strchr(" \t\r\n", content[at]) != nullptr;
    if (digits == 0 || !ends || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

std::string lockFileName(std::string_view devicePath)
{
    std::string name(devicePath.starts_with("/dev/") ? devicePath.substr(5) : devicePath);
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

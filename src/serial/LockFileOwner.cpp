/*
 * Works out who holds a port from a lock file's content, and builds the file's name and the extra
 * line with a start time. Content that is all text goes to fromText, and only when that yields a
 * process does startOf look for its start; other content counts only at exactly four bytes. Both
 * ways end in fromNumber, which decides whether the number can be a process id. processStartLine
 * and startOf share kStartTag, so a change of format must be made in both.
 */
#include "LockFileOwner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool isText(std::string_view content)
{
    // Empty content passes as text and ends up Unreadable for want of digits. A four-byte number
    // below 16777216 holds a zero byte, so it fails here and reaches the binary form.
    return std::all_of(content.begin(), content.end(), [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        return (byte >= 0x20 && byte < 0x7f) || byte == '\n' || byte == '\r' || byte == '\t';
    });
}

bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

// The highest number a process id can be (pid_t is a 32-bit int).
constexpr long kHighestPid = std::numeric_limits<std::int32_t>::max();

LockFileOwner fromNumber(long long number, bool fits)
{
    if (!fits || number <= 0 || number > kHighestPid) {
        return {LockFileOwner::Kind::NoProcess, 0, std::nullopt};
    }
    return {LockFileOwner::Kind::Process, static_cast<long>(number), std::nullopt};
}

LockFileOwner fromText(std::string_view content)
{
    std::size_t at = 0;
    while (at < content.size() && isBlank(content[at])) {
        ++at;
    }
    bool negative = false;
    if (at < content.size() && (content[at] == '-' || content[at] == '+')) {
        negative = content[at] == '-';
        ++at;
    }
    long long number = 0;
    bool fits = true;
    std::size_t digits = 0;
    for (; at < content.size() && isDigit(content[at]); ++at, ++digits) {
        // Tested before multiplying, so number never exceeds 2147483647 * 10 + 9, which a long
        // long holds. If the last digit takes it over the limit, fits stays true and fromNumber
        // refuses it by its range.
        if (number > kHighestPid) {
            fits = false; // and keep reading the digits
        } else {
            number = number * 10 + (content[at] - '0');
        }
    }
    // After the number: the end, or a blank or line end before a name.
    if (digits == 0 || (at < content.size() && std::strchr(" \t\r\n", content[at]) == nullptr)) {
        // "12abc" ends here as Unreadable instead of naming process 12.
        return {};
    }
    return fromNumber(negative ? -number : number, fits);
}

constexpr std::string_view kStartTag = "orlend-start ";

// The start an orlend lock gives on a line of its own, if any.
std::optional<ProcessStart> startOf(std::string_view content)
{
    // The line feed is part of the search, so a tag at the very start of the content, where the
    // process number belongs, is not taken.
    const std::size_t tag = content.find("\n" + std::string(kStartTag));
    if (tag == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = content.substr(tag + 1 + kStartTag.size());
    rest = rest.substr(0, rest.find('\n'));
    const std::size_t blank = rest.find(' ');
    const std::string_view ticks = rest.substr(0, blank);
    // Nineteen digits stay below 10^19, which an unsigned 64-bit number holds, so the sum below
    // cannot overflow. A line without a boot id after the blank is refused too.
    if (blank == std::string_view::npos || ticks.empty() || ticks.size() > 19 ||
        !std::all_of(ticks.begin(), ticks.end(), isDigit) || blank + 1 == rest.size()) {
        return std::nullopt;
    }
    ProcessStart start;
    for (const char digit : ticks) {
        start.ticksSinceBoot = start.ticksSinceBoot * 10 + static_cast<unsigned>(digit - '0');
    }
    start.bootId = std::string(rest.substr(blank + 1));
    return start;
}

} // namespace

LockFileOwner lockFileOwner(std::string_view content)
{
    if (isText(content)) {
        LockFileOwner owner = fromText(content);
        if (owner.kind == LockFileOwner::Kind::Process) {
            owner.started = startOf(content);
        }
        return owner;
    }
    if (content.size() == 4) {
        // Kermit's binary form: the process number as a native int.
        std::int32_t pid = 0;
        // Copied bytewise, since the content need not be aligned for an int.
        std::memcpy(&pid, content.data(), sizeof pid);
        return fromNumber(pid, true);
    }
    return {};
}

std::string lockFileName(std::string_view devicePath)
{
    std::string name(devicePath.starts_with("/dev/") ? devicePath.substr(5) : devicePath);
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

std::string processStartLine(const ProcessStart& start)
{
    return std::string(kStartTag) + std::to_string(start.ticksSinceBoot) + " " + start.bootId +
           "\n";
}

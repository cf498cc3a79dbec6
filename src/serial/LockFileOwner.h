#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// When a process started, by the system's clock since boot (which no change
// of the wall clock moves), and in which boot.
struct ProcessStart
{
    unsigned long long ticksSinceBoot = 0;
    std::string bootId;

    friend bool operator==(const ProcessStart&, const ProcessStart&) = default;
};

// Who a serial-port lock file (LCK..ttyS0) says holds the device, read from
// its content in any of the forms programs write: "%d\n" at any width (HDB
// and FHS write "%10d\n"), a number followed by a name and user ("%10d
// minicom user\n"), Qt's "pid\napp\nhost\n", or, only where the content is
// not text, the old binary form of four bytes. The content is untrusted:
// anyone may write the lock directory.
struct LockFileOwner
{
    enum class Kind
    {
        Unreadable, // none of the forms: its writer may still be alive
        Process,    // names a process, which may or may not be alive
        NoProcess,  // names a number that is no process id
    };
    Kind kind = Kind::Unreadable;
    long pid = 0;
    // orlend's own locks say besides when their process started, so that a
    // live process with the same number is told apart exactly.
    std::optional<ProcessStart> started = std::nullopt;

    friend bool operator==(const LockFileOwner&, const LockFileOwner&) = default;
};

// More than any lock file's content; the rest of a larger file is not read.
inline constexpr std::size_t kLockFileReadLimit = 256;

LockFileOwner lockFileOwner(std::string_view content);

// The line orlend adds to its lock, after the lines other programs read:
// "orlend-start TICKS BOOT-ID\n".
std::string processStartLine(const ProcessStart& start);

// The lock file's name for a device: /dev/ttyUSB0 -> LCK..ttyUSB0,
// /dev/pts/3 -> LCK..pts_3.
std::string lockFileName(std::string_view devicePath);

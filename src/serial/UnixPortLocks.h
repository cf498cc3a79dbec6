#pragma once

#include "PortFailure.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The conventions by which programs on a Unix machine keep off a serial
// device another program is using: lock files named LCK..<device> in the
// lock directory, and flock() on the device itself.
namespace UnixPortLocks {

// The name our own locks give (they name the application), and the system
// gives our process.
inline constexpr const char* kOurProgram = "orlend";

// Where programs put their lock files; on Debian /var/lock is /run/lock.
std::vector<std::string> standardLockDirectories();

// Refuses a device whose lock file names a live process, whatever the lock's
// age or form, and removes a lock whose process is gone (or, for a lock of
// ours, whose number another program now has). What is found there is read
// as untrusted input: only a regular file is a lock, and a removal cannot
// take a lock that another program created meanwhile. shownDevice is the
// name the user gave; lockedDevice the device path that programs lock by.
std::optional<PortFailure> checkLockFiles(const std::string& shownDevice,
                                          const std::string& lockedDevice,
                                          const std::vector<std::string>& lockDirectories);

// Our lock file for the device, in the form other programs read (Qt's
// "pid\nprogram\nhost\n", whose first number is what sscanf "%d" readers
// take): written whole under a private name, then linked into place, so that
// nobody ever reads half of it and an existing lock is never replaced.
// Returns the lock's path, to be given to removeLock at closing; an empty
// path where this user may not write the lock directory (the device is then
// guarded by flock alone); or why the device cannot be locked: the directory
// is full, or another program locked the device meanwhile.
std::variant<std::string, PortFailure> createLock(const std::string& shownDevice,
                                                  const std::string& lockedDevice,
                                                  const std::string& lockDirectory,
                                                  const std::string& program);

// Removes a lock that createLock made, if it is still there.
void removeLock(const std::string& path);

// Takes the device's flock the way pyserial's exclusive mode does; false
// when another program holds it.
bool lockDevice(int fileDescriptor);

// False for a number that is no process id.
bool processIsAlive(long pid);

} // namespace UnixPortLocks

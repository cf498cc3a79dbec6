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

// Where programs put their lock files; on Debian /var/lock is /run/lock.
std::vector<std::string> standardLockDirectories();

// Refuses a device whose lock file names a live process that may have
// written it, whatever the lock's form, and removes a lock whose process is
// gone, or an orlend lock whose number has come round to a process that
// started at another time (judged by the clock since boot, never the wall
// clock). What is found there is read
// as untrusted input: only a regular file is a lock, and a removal cannot
// take a lock that another program created meanwhile. shownDevice is the
// name the user gave; lockedDevice the device path that programs lock by.
std::optional<PortFailure> checkLockFiles(const std::string& shownDevice,
                                          const std::string& lockedDevice,
                                          const std::vector<std::string>& lockDirectories);

// Our lock file for the device, in the form other programs read (Qt's
// "pid\nprogram\nhost\n", whose first number is what sscanf "%d" readers
// take), and a fourth line with when this process started: written whole under a private name, then
// linked into place, so that nobody ever reads half of it and an existing lock is never replaced.
// Returns the lock's path, to be given to removeLock at closing; an empty
// path where this user may not write the lock directory or there is none
// (the device is then guarded by flock alone); or why the device cannot be
// locked: the directory is full, or another program locked the device
// meanwhile.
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

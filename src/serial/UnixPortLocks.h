#pragma once

#include "PortFailure.h"

#include <optional>
#include <string>
#include <vector>

// The conventions by which programs on a Unix machine keep off a serial
// device another program is using: lock files named LCK..<device> in the
// lock directory, and flock() on the device itself.
namespace UnixPortLocks {

// The name our own locks give (Qt writes the application's name in them),
// and the system gives our process.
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

// A lock directory that exists and may be written but cannot take a lock
// file (it is full): the failure to report. A directory this user may not
// write is no failure; the port is then opened guarded by flock alone.
std::optional<PortFailure> checkLockDirectory(const std::string& shownDevice,
                                              const std::string& lockDirectory);

// Takes the device's flock the way pyserial's exclusive mode does; false
// when another program holds it.
bool lockDevice(int fileDescriptor);

// False for a number that is no process id.
bool processIsAlive(long pid);

} // namespace UnixPortLocks

#include "UnixPortLocks.h"

#include "LockFileOwner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

namespace UnixPortLocks {

namespace {

std::string readWhole(const std::string& path, bool& exists)
{
    std::ifstream file(path, std::ios::binary);
    exists = file.is_open();
    return exists ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();
}

} // namespace

std::vector<std::string> standardLockDirectories()
{
    return {"/var/lock", "/run/lock"};
}

std::optional<PortFailure> checkLockFiles(const std::string& shownDevice,
                                          const std::string& lockedDevice,
                                          const std::vector<std::string>& lockDirectories)
{
    std::vector<std::filesystem::path> seen;
    for (const std::string& directory : lockDirectories) {
        std::error_code error;
        const auto canonical = std::filesystem::canonical(directory, error);
        if (error || std::find(seen.begin(), seen.end(), canonical) != seen.end()) {
            continue;
        }
        seen.push_back(canonical);
        const std::string path = (canonical / lockFileName(lockedDevice)).string();
        bool exists = false;
        const std::string content = readWhole(path, exists);
        if (!exists) {
            continue;
        }
        const std::optional<long> owner = lockFileOwner(content);
        if (owner && *owner == ::getpid()) {
            continue; // ours, left by an opening of this process
        }
        if (!owner || processIsAlive(*owner)) {
            // An unreadable lock is respected too: its writer may be alive.
            return PortFailure{PortFailure::Kind::InUse, shownDevice,
                               owner ? "locked by process " + std::to_string(*owner) + " (" + path +
                                           ")"
                                     : "locked (" + path + ")"};
        }
        // The process that wrote it is gone: a stale lock.
        ::unlink(path.c_str());
    }
    return std::nullopt;
}

std::optional<PortFailure> checkLockDirectory(const std::string& shownDevice,
                                              const std::string& lockDirectory)
{
    if (::access(lockDirectory.c_str(), W_OK) != 0) {
        return std::nullopt;
    }
    const std::string probe = lockDirectory + "/LCK..orlend-probe." + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // A lock file has content: an empty file fits even a full directory.
        char content[16];
        const int length = std::snprintf(content, sizeof content, "%10d\n", ::getpid());
        if (::write(fd, content, static_cast<std::size_t>(length)) != length) {
            error = errno != 0 ? errno : ENOSPC;
        }
        if (::close(fd) != 0 && error == 0) {
            error = errno;
        }
        ::unlink(probe.c_str());
    }
    if (error == 0 || error == EACCES || error == EROFS || error == EPERM) {
        return std::nullopt;
    }
    return PortFailure{PortFailure::Kind::LockFailed, shownDevice,
                       lockDirectory + ": " + std::strerror(error)};
}

bool lockDevice(int fileDescriptor)
{
    return ::flock(fileDescriptor, LOCK_EX | LOCK_NB) == 0;
}

bool processIsAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace UnixPortLocks

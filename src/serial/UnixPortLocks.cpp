#include "UnixPortLocks.h"

#include "LockFileOwner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <variant>

namespace UnixPortLocks {

namespace {

// Closes a file descriptor when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A lock file as found: whose it is and which file it was.
struct FoundLock
{
    LockFileOwner owner;
    struct stat status
    {
    };
};

// Reads a lock file without trusting it: never through a symlink, never
// blocking on a FIFO or device, a regular file only, and only its first
// bytes. Nothing when there is none; an error text when it is no lock file.
std::variant<std::monostate, FoundLock, std::string> readLock(const std::string& path)
{
    const FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return std::monostate{};
        }
        return path + ": " +
               (errno == ELOOP ? "a symbolic link, not a lock file"
                               : std::string(std::strerror(errno)));
    }
    FoundLock found;
    if (::fstat(file.get(), &found.status) != 0 || !S_ISREG(found.status.st_mode)) {
        return path + ": not a regular file, not a lock file";
    }
    char content[kLockFileReadLimit];
    const ssize_t length = ::read(file.get(), content, sizeof content);
    if (length < 0) {
        return path + ": " + std::strerror(errno);
    }
    found.owner = lockFileOwner(std::string_view(content, static_cast<std::size_t>(length)));
    return found;
}

// What a small file under /proc holds, or nothing.
std::optional<std::string> procFile(const std::string& path)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char content[4096];
    const ssize_t length = file.get() < 0 ? -1 : ::read(file.get(), content, sizeof content);
    if (length <= 0) {
        return std::nullopt;
    }
    return std::string(content, static_cast<std::size_t>(length));
}

// Which boot this is: a process's start since boot means nothing in another.
std::optional<std::string> bootId()
{
    std::optional<std::string> id = procFile("/proc/sys/kernel/random/boot_id");
    if (!id) {
        return std::nullopt;
    }
    id->erase(id->find_last_not_of(" \n") + 1);
    return id->empty() ? std::nullopt : id;
}

// When a process started, in clock ticks since boot; nothing where /proc
// does not say.
std::optional<ProcessStart> processStart(long pid)
{
    const std::optional<std::string> stat = procFile("/proc/" + std::to_string(pid) + "/stat");
    // "pid (name) state ..."; the name may hold blanks and parentheses.
    const std::size_t nameEnd = stat ? stat->rfind(')') : std::string::npos;
    std::optional<std::string> boot = bootId();
    if (nameEnd == std::string::npos || !boot) {
        return std::nullopt;
    }
    // The start time is the 22nd field, the 20th after the name.
    const char* field = stat->c_str() + nameEnd + 1;
    for (int skipped = 0; skipped < 19; ++skipped) {
        field = std::strchr(field + 1, ' ');
        if (field == nullptr) {
            return std::nullopt;
        }
    }
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(field, &end, 10);
    if (end == field) {
        return std::nullopt;
    }
    return ProcessStart{ticks, std::move(*boot)};
}

bool isStale(const FoundLock& lock)
{
    switch (lock.owner.kind) {
    case LockFileOwner::Kind::Unreadable:
        return false; // its writer may be alive
    case LockFileOwner::Kind::NoProcess:
        return true;
    case LockFileOwner::Kind::Process:
        break;
    }
    if (!processIsAlive(lock.owner.pid)) {
        return true;
    }
    // An orlend lock says when its process started, by the clock since
    // boot: a live process that started at another time (or in another
    // boot) has the number of the lock's writer come round again. Any other
    // lock whose process lives is kept: neither its name nor the wall clock
    // (which may be stepped at any time) can tell that it is not the writer.
    if (!lock.owner.started) {
        return false;
    }
    const std::optional<ProcessStart> live = processStart(lock.owner.pid);
    return live && *live != *lock.owner.started;
}

std::string ownerOfFile(const struct stat& status)
{
    const passwd* user = ::getpwuid(status.st_uid);
    return user ? std::string(user->pw_name) : "uid " + std::to_string(status.st_uid);
}

// A name in the lock directory that no other program uses.
std::string privateName(const std::filesystem::path& directory, const std::string& purpose)
{
    static std::mt19937_64 random{std::random_device{}()};
    return (directory / (".orlend-" + purpose + "." + std::to_string(::getpid()) + "." +
                         std::to_string(random())))
        .string();
}

enum class Removal
{
    Removed,
    ChangedMeanwhile, // another program locked the device in between
    Failed,
};

// Removes the stale lock that was read, and only that file: it is moved to a
// private name first, so that a lock another program creates in between is
// never the one deleted; such a lock is put back.
Removal removeStaleLock(const std::string& path, const FoundLock& stale,
                        const std::filesystem::path& directory)
{
    const std::string moved = privateName(directory, "stale");
    if (::rename(path.c_str(), moved.c_str()) != 0) {
        return errno == ENOENT ? Removal::ChangedMeanwhile : Removal::Failed;
    }
    struct stat status
    {
    };
    if (::lstat(moved.c_str(), &status) == 0 && status.st_dev == stale.status.st_dev &&
        status.st_ino == stale.status.st_ino) {
        ::unlink(moved.c_str());
        return Removal::Removed;
    }
    // Not the file that was judged: back where it was, unless yet another
    // lock has taken its place, which then stands.
    if (::link(moved.c_str(), path.c_str()) == 0 || errno == EEXIST) {
        ::unlink(moved.c_str());
    }
    return Removal::ChangedMeanwhile;
}

PortFailure inUse(const std::string& shownDevice, const std::string& path,
                  const LockFileOwner& owner)
{
    return PortFailure{PortFailure::Kind::InUse, shownDevice,
                       owner.kind == LockFileOwner::Kind::Process
                           ? "locked by process " + std::to_string(owner.pid) + " (" + path + ")"
                           : "locked (" + path + ")"};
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
        // A lock that changes under us is read again, a few times at most.
        for (int attempt = 0;; ++attempt) {
            const auto read = readLock(path);
            if (std::holds_alternative<std::monostate>(read)) {
                break;
            }
            if (const auto* notALock = std::get_if<std::string>(&read)) {
                return PortFailure{PortFailure::Kind::InUse, shownDevice, *notALock};
            }
            const FoundLock& found = std::get<FoundLock>(read);
            if (found.owner.kind == LockFileOwner::Kind::Process && found.owner.pid == ::getpid()) {
                break; // ours, left by an opening of this process
            }
            if (!isStale(found)) {
                return inUse(shownDevice, path, found.owner);
            }
            const Removal removal = removeStaleLock(path, found, canonical);
            const int why = errno;
            if (removal == Removal::Removed) {
                break;
            }
            if (removal == Removal::Failed) {
                return PortFailure{PortFailure::Kind::StaleLockKept, shownDevice,
                                   path + ": " + ownerOfFile(found.status) + "'s file, " +
                                       std::strerror(why)};
            }
            if (attempt == 2) {
                return inUse(shownDevice, path, found.owner);
            }
        }
    }
    return std::nullopt;
}

std::variant<std::string, PortFailure> createLock(const std::string& shownDevice,
                                                  const std::string& lockedDevice,
                                                  const std::string& lockDirectory,
                                                  const std::string& program)
{
    const auto cannotLock = [&](int error) -> std::variant<std::string, PortFailure> {
        if (error == EACCES || error == EROFS || error == EPERM || error == ENOENT ||
            error == ENOTDIR) {
            return std::string(); // not this user's to write, or no lock directory here
        }
        return PortFailure{PortFailure::Kind::LockFailed, shownDevice,
                           lockDirectory + ": " + std::strerror(error)};
    };
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Qt's three lines, which every reader takes the number from, then when
    // this process started.
    const std::optional<ProcessStart> started = processStart(::getpid());
    const std::string content = std::to_string(::getpid()) + "\n" + program + "\n" +
                                std::string(host) + "\n" +
                                (started ? processStartLine(*started) : std::string());

    const std::string written = privateName(lockDirectory, "lock");
    const int fd =
        ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return cannotLock(errno);
    }
    const ssize_t length = ::write(fd, content.data(), content.size());
    int error = length == static_cast<ssize_t>(content.size()) ? 0 : length < 0 ? errno : ENOSPC;
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    const std::string path = lockDirectory + "/" + lockFileName(lockedDevice);
    if (error == 0 && ::link(written.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    ::unlink(written.c_str());
    if (error == EEXIST) {
        return PortFailure{PortFailure::Kind::InUse, shownDevice, "locked (" + path + ")"};
    }
    if (error != 0) {
        return cannotLock(error);
    }
    return path;
}

void removeLock(const std::string& path)
{
    // Only the lock this process wrote: in a sticky directory such as
    // /run/lock nobody else can have replaced it, but a user with the
    // rights to may have.
    const auto found = readLock(path);
    if (const auto* lock = std::get_if<FoundLock>(&found);
        lock && lock->owner.kind == LockFileOwner::Kind::Process && lock->owner.pid == ::getpid()) {
        ::unlink(path.c_str());
    }
}

bool lockDevice(int fileDescriptor)
{
    return ::flock(fileDescriptor, LOCK_EX | LOCK_NB) == 0;
}

bool processIsAlive(long pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return false; // not a process id: 0 and -1 would name groups
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace UnixPortLocks

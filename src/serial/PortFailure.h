#pragma once

#include <string>

// Why the port could not be opened.
struct PortFailure
{
    enum class Kind
    {
        NotFound,
        PermissionDenied,
        InUse,
        // The lock file could not be written (the lock directory is full).
        LockFailed,
        // A lock whose process is gone could not be removed (another user's,
        // in a directory where only the owner may remove files).
        StaleLockKept,
        BadSettings,
        Other,
    };
    Kind kind = Kind::Other;
    std::string device; // e.g. "/dev/ttyS0"
    std::string reason; // the system's own words
};

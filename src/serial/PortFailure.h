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
        BadSettings,
        Other,
    };
    Kind kind = Kind::Other;
    std::string device; // e.g. "/dev/ttyS0"
    std::string reason; // the system's own words
};

#pragma once

#include <QFile>

// AddressSanitizer holds freed blocks in quarantine, so resident memory says
// nothing about leaks there; the plain build measures it.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kResidentMemoryIsMeaningful = false;
#else
inline constexpr bool kResidentMemoryIsMeaningful = true;
#endif

// This process's resident memory in KiB (VmRSS), or -1 where the system
// does not tell.
inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

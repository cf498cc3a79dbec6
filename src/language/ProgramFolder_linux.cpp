#include "ProgramFolder.h"

#include <climits>
#include <unistd.h>

const QString& programFolder()
{
    static const QString folder = [] {
        char path[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0) {
            return QString();
        }
        // Once an upgrade has replaced the file, the kernel names it
        // "(deleted)".
        const QString program = QString::fromLocal8Bit(path, length);
        return program.endsWith(QLatin1String(" (deleted)"))
                   ? QString()
                   : program.left(program.lastIndexOf(QLatin1Char('/')));
    }();
    return folder;
}

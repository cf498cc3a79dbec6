#include "RemoteControlEntry.h"

#include "ModuleFile.h"

#include <QLibrary>

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// The folder of the program's file as it was at start. Once an upgrade has
// replaced that file, the kernel names it "(deleted)" and a module found
// beside the new one would be another version's.
const QString& programFolder()
{
    static const QString folder = [] {
        char path[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0) {
            return QString();
        }
        const QString program = QString::fromLocal8Bit(path, length);
        return program.endsWith(QLatin1String(" (deleted)"))
                   ? QString()
                   : program.left(program.lastIndexOf(QLatin1Char('/')));
    }();
    return folder;
}

// Beside the executable in the build tree; in the library directory once
// installed. Both are as trusted as the executable itself.
QStringList modulePlaces()
{
    if (programFolder().isEmpty()) {
        return {};
    }
    return {programFolder() + QStringLiteral("/" ORLEND_REMOTE_MODULE),
            programFolder() +
                QStringLiteral("/" ORLEND_REMOTE_MODULE_FROM_PROGRAM "/" ORLEND_REMOTE_MODULE)};
}

} // namespace

void findRemoteControlModule()
{
    programFolder();
}

std::variant<ServerEntries, RemoteControlMissing> remoteControlEntry()
{
    static ServerEntries entries{};
    if (entries.rigctl && entries.scpi) {
        return entries;
    }
    QStringList reasons;
    if (programFolder().isEmpty()) {
        reasons << QStringLiteral("the program's own file was replaced or cannot be found");
    }
    for (const QString& place : modulePlaces()) {
        // A file cut short would kill the program inside the loader.
        if (const auto problem = moduleFileProblem(place.toStdString())) {
            reasons << QString::fromStdString(*problem);
            continue;
        }
        QLibrary module(place);
        const auto* version =
            reinterpret_cast<const char*>(module.resolve("orlendRemoteModuleVersion"));
        if (!version || std::strcmp(version, ORLEND_VERSION) != 0) {
            // Left loaded but unused: unloading would run another version's
            // code once more.
            reasons << (version ? QStringLiteral("%1: version %2, not %3")
                                      .arg(place, QString::fromUtf8(version),
                                           QStringLiteral(ORLEND_VERSION))
                                : module.errorString());
            continue;
        }
        entries = {reinterpret_cast<MakeRemoteControl>(module.resolve("orlendMakeRemoteControl")),
                   reinterpret_cast<MakeScpiControl>(module.resolve("orlendMakeScpiControl"))};
        if (entries.rigctl && entries.scpi) {
            return entries;
        }
        reasons << module.errorString();
    }
    return RemoteControlMissing{reasons.join(QLatin1Char('\n'))};
}

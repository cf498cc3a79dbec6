#include "RemoteControlEntry.h"

#include "ModuleFile.h"
#include "ProgramFolder.h"

#include <QLibrary>

#include <cstring>

namespace {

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

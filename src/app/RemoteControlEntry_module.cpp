#include "RemoteControlEntry.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// Beside the executable in the build tree; in the library directory once
// installed. Both are as trusted as the executable itself.
QStringList modulePlaces()
{
    // The kernel's word for where the executable is: this may run before
    // there is an application object to ask.
    const QString programDirectory =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    return {programDirectory + QStringLiteral("/" ORLEND_REMOTE_MODULE),
            programDirectory +
                QStringLiteral("/" ORLEND_REMOTE_MODULE_FROM_PROGRAM "/" ORLEND_REMOTE_MODULE)};
}

} // namespace

std::variant<MakeRemoteControl, RemoteControlMissing> remoteControlEntry()
{
    static MakeRemoteControl make = nullptr;
    if (make) {
        return make;
    }
    QString reasons;
    for (const QString& place : modulePlaces()) {
        QLibrary module(place);
        make = reinterpret_cast<MakeRemoteControl>(module.resolve("orlendMakeRemoteControl"));
        if (make) {
            return make;
        }
        reasons += QStringLiteral("\n") + module.errorString();
    }
    return RemoteControlMissing{reasons.trimmed()};
}

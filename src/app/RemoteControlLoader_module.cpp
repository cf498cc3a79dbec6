#include "RemoteControlLoader.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

using MakeRemoteControl = RemoteControl* (*)(const QString&);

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

RemoteControlLoad loadRemoteControl(const QString& listenText)
{
    // Loaded once and never unloaded: the server's objects live in it.
    static MakeRemoteControl make = nullptr;
    QString reasons;
    for (const QString& place : modulePlaces()) {
        if (make) {
            break;
        }
        QLibrary module(place);
        make = reinterpret_cast<MakeRemoteControl>(module.resolve("orlendMakeRemoteControl"));
        if (!make) {
            reasons += QStringLiteral("\n") + module.errorString();
        }
    }
    if (!make) {
        return RemoteControlMissing{reasons.trimmed()};
    }
    std::unique_ptr<RemoteControl> remoteControl(make(listenText));
    if (!remoteControl) {
        return NoSuchListenAddress{};
    }
    return remoteControl;
}

#include "WindowServers.h"

#include "CommandLine.h"
#include "Form31.h"
#include "LineTarget.h"
#include "PortChoice.h"
#include "Preferences.h"
#include "RemoteControlText.h"
#include "ServerProblem.h"

#include <QTimer>

namespace {

// A server as the window's menu switches it, of either protocol.
template <typename Control, typename Target> struct ServerSwitch
{
    std::unique_ptr<Control>& server;
    QString listenText;
    Target& target;
    const RemoteControlText::Server& kind;
    ServerLoad<Control> (*load)(const QString&);
    // The menu's check mark and address.
    void (Form31::*showState)(bool, const QString&);
    // The user's choice, as remembered.
    bool (Preferences::*remembered)() const;
    std::optional<QString> (Preferences::*remember)(bool);
};

// Starts or stops a server, loading it the first time; says why it cannot
// start. The window's menu shows the outcome.
template <typename Control, typename Target>
void switchServer(bool on, const ServerSwitch<Control, Target>& with, Form31& form,
                  Preferences& preferences)
{
    if (!on) {
        if (with.server) {
            with.server->close();
        }
        (form.*with.showState)(false, {});
        return;
    }
    if (!with.server) {
        // Remembered as off while the module loads: should loading it kill
        // the program, the next start does not load it again.
        const bool remembered = (preferences.*with.remembered)();
        if (remembered) {
            (preferences.*with.remember)(false);
        }
        ServerLoad<Control> load = with.load(with.listenText);
        // Loaded or refused, the program lives: the user's choice stands.
        if (remembered) {
            (preferences.*with.remember)(true);
        }
        if (auto* loaded = std::get_if<std::unique_ptr<Control>>(&load)) {
            with.server = std::move(*loaded);
        } else {
            (form.*with.showState)(false, {});
            form.showProblem(QString::fromStdString(whyNoServer(load, with.kind, with.listenText)));
            return;
        }
    }
    const std::string shown = with.server->address().toStdString();
    if (!with.server->isLoopback()) {
        printError(RemoteControlText::noAuthentication(with.kind, shown));
    }
    if (const auto reason = with.server->listen(with.target)) {
        (form.*with.showState)(false, {});
        form.showProblem(QString::fromStdString(
            RemoteControlText::cannotListen(with.kind, shown, reason->toStdString())));
        return;
    }
    (form.*with.showState)(true, with.server->address());
}

// Wires a server to the menu, and starts it once the window is up where the
// command line asked for it or the user left it on.
template <typename Control, typename Target>
void wireServer(const ServerSwitch<Control, Target>& with, void (Form31::*toggled)(bool),
                Form31& form, Preferences& preferences)
{
    QObject::connect(&form, toggled, &form, [with, &form, &preferences](bool on) {
        switchServer(on, with, form, preferences);
        if (const auto problem =
                (preferences.*with.remember)(with.server && with.server->isListening())) {
            form.showProblem(*problem);
        }
    });
    if (with.server || (preferences.*with.remembered)()) {
        // Once the window is up, so that a box can stand in front of it.
        QTimer::singleShot(
            0, &form, [with, &form, &preferences] { switchServer(true, with, form, preferences); });
    }
}

} // namespace

void wireServers(Form31& form, Preferences& preferences, LineTarget& target,
                 const Invocation& invocation, std::unique_ptr<RemoteControl>& rigctl,
                 std::unique_ptr<ScpiControl>& scpi)
{
    wireServer(
        ServerSwitch<RemoteControl, RigctlTarget>{
            rigctl, invocation.listen.value_or(QString()), target, RemoteControlText::kRigctl,
            &loadRemoteControl, &Form31::setRemoteControlState, &Preferences::remoteControl,
            &Preferences::setRemoteControl},
        &Form31::remoteControlToggled, form, preferences);
    wireServer(ServerSwitch<ScpiControl, ScpiTarget>{scpi, invocation.scpi.value_or(QString()),
                                                     target, RemoteControlText::kScpi,
                                                     &loadScpiControl, &Form31::setScpiState,
                                                     &Preferences::scpi, &Preferences::setScpi},
               &Form31::scpiToggled, form, preferences);
}

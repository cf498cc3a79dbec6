#include "WindowServers.h"

#include "Form31.h"
#include "PortChoice.h"
#include "Preferences.h"
#include "RemoteControlText.h"
#include "RemoteServer.h"
#include "RemoteServers.h"
#include "Vxi11Finding.h"
#include "Vxi11Server.h"

#include <QTimer>

#include <memory>
#include <utility>

namespace {

// A server as the window's menu switches it, of either protocol.
struct ServerSwitch
{
    RemoteServers& servers;
    RemoteServers::Protocol protocol;
    ListenAddress address;
    const RemoteControlText::Server& kind;
    // The menu's check mark and address.
    void (Form31::*showState)(bool, const QString&);
    // The user's choice, as remembered.
    bool (Preferences::*remembered)() const;
    std::optional<QString> (Preferences::*remember)(bool);
    // What is to be done before it listens, if anything.
    std::function<void()> beforeListening = {};
};

// Starts or stops a server; says why it cannot start. The window's menu
// shows the outcome.
void switchServer(bool on, const ServerSwitch& with, Form31& form)
{
    if (!on) {
        if (with.servers.isListening(with.protocol)) {
            with.servers.server(with.protocol).close();
        }
        (form.*with.showState)(false, {});
        return;
    }
    const std::string shown = with.address.toString().toStdString();
    if (!with.address.isLoopback()) {
        printError(RemoteControlText::noAuthentication(with.kind, shown));
    }
    if (with.beforeListening) {
        with.beforeListening();
    }
    if (const auto reason = with.servers.server(with.protocol).listen(with.address)) {
        (form.*with.showState)(false, {});
        form.showProblem(QString::fromStdString(
            RemoteControlText::cannotListen(with.kind, shown, reason->toStdString())));
        return;
    }
    (form.*with.showState)(true, with.address.toString());
}

// Wires a server to the menu, and starts it once the window is up where the
// command line asked for it or the user left it on.
void wireServer(const ServerSwitch& with, bool asked, void (Form31::*toggled)(bool), Form31& form,
                Preferences& preferences)
{
    QObject::connect(&form, toggled, &form, [with, &form, &preferences](bool on) {
        switchServer(on, with, form);
        if (const auto problem =
                (preferences.*with.remember)(with.servers.isListening(with.protocol))) {
            form.showProblem(*problem);
        }
    });
    if (asked || (preferences.*with.remembered)()) {
        // Once the window is up, so that a box can stand in front of it.
        QTimer::singleShot(0, &form, [with, &form] { switchServer(true, with, form); });
    }
}

// Where clients find VXI-11, once rpcbind or port 111 has answered: a
// warning where they cannot find it by themselves, though it is served.
void wireVxi11Reach(Vxi11Server& vxi11, const ListenAddress& address, Form31& form)
{
    QObject::connect(&vxi11, &Vxi11Server::reachChanged, &form, [&vxi11, address, &form] {
        if (vxi11.isListening() && vxi11CannotBeFound(vxi11.reach())) {
            form.showWarning(QString::fromStdString(vxi11Finding(vxi11.reach(), address)));
        }
    });
}

} // namespace

void wireServers(Form31& form, Preferences& preferences, RemoteServers& servers,
                 const ServerAddresses& addresses)
{
    wireServer({servers, RemoteServers::Protocol::Rigctl,
                addresses.rigctl.value_or(ListenAddress{}), RemoteControlText::kRigctl,
                &Form31::setRemoteControlState, &Preferences::remoteControl,
                &Preferences::setRemoteControl},
               addresses.rigctl.has_value(), &Form31::remoteControlToggled, form, preferences);
    ListenAddress scpiDefault;
    scpiDefault.port = ListenAddress::kScpiPort;
    wireServer({servers, RemoteServers::Protocol::Scpi, addresses.scpi.value_or(scpiDefault),
                RemoteControlText::kScpi, &Form31::setScpiState, &Preferences::scpi,
                &Preferences::setScpi},
               addresses.scpi.has_value(), &Form31::scpiToggled, form, preferences);
    const ListenAddress vxi11Address = addresses.vxi11.value_or(*parseListenHost({}));
    // The command line's choice for this run, or the one remembered, until
    // the user changes it in the menu.
    const auto alternating =
        std::make_shared<bool>(addresses.vxi11AlternatePorts || preferences.vxi11AlternatePorts());
    form.setVxi11AlternatePorts(*alternating);
    // Wired to the window the first time it listens: the server is made only
    // where it is wanted.
    const auto reachWired = std::make_shared<bool>(false);
    const ServerSwitch vxi11{servers,
                             RemoteServers::Protocol::Vxi11,
                             vxi11Address,
                             RemoteControlText::kVxi11,
                             &Form31::setVxi11State,
                             &Preferences::vxi11,
                             &Preferences::setVxi11,
                             [&servers, &form, vxi11Address, alternating, reachWired] {
                                 servers.vxi11().setAlternatingPorts(*alternating);
                                 if (!std::exchange(*reachWired, true)) {
                                     wireVxi11Reach(servers.vxi11(), vxi11Address, form);
                                 }
                             }};
    wireServer(vxi11, addresses.vxi11.has_value(), &Form31::vxi11Toggled, form, preferences);
    // A change of the ports takes effect at once where VXI-11 is on.
    QObject::connect(&form, &Form31::vxi11AlternatePortsToggled, &form,
                     [vxi11, &form, &preferences, alternating](bool on) {
                         *alternating = on;
                         if (const auto problem = preferences.setVxi11AlternatePorts(on)) {
                             form.showProblem(*problem);
                         }
                         if (vxi11.servers.isListening(vxi11.protocol)) {
                             switchServer(true, vxi11, form);
                         }
                     });
}

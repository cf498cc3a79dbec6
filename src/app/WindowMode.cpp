#include "WindowMode.h"

#include "Form31.h"
#include "FrequencySweep.h"
#include "JapaneseFont.h"
#include "LineTarget.h"
#include "MachinePort.h"
#include "PortChoice.h"
#include "PortListing.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "RemoteControlLoader.h"
#include "RemoteControlText.h"
#include "ServerProblem.h"
#include "SetOutcomeText.h"
#include "TerminationSignals.h"
#include "Translations.h"

#include <QApplication>
#include <QThreadPool>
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

int runWindow(int argc, char* argv[], const Invocation& invocation,
              std::unique_ptr<RemoteControl> rigctl, std::unique_ptr<ScpiControl> scpi)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
    // The window's texts are made in the run's language; Qt's own texts in
    // Japanese load at the first input, as nothing shows them before.
    installTranslations(application);
    if (currentLanguage() == Language::Japanese) {
        installQtJapaneseTranslationsAtFirstInput(application);
    }
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlend.Orlend"));
    useJapaneseGothic();
    // Qt's raster engine splits a fill of 96 spans or more across the global
    // thread pool and waits for it. This window's fills are small, and each
    // pool thread keeps a stack and a memory arena of its own: one will do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    quitOnTerminationSignals();

    Preferences preferences;
    Form31 form(makeMachinePort());
    form.setPortLister(availablePorts);
    form.setMemories(preferences.memories());
    if (const auto device = chosenDevice(invocation, preferences)) {
        form.useDevice(*device);
    }
    const auto tell = [&form](const std::optional<QString>& problem) {
        if (problem) {
            form.showProblem(*problem);
        }
    };
    // Each port has its synthesizer, and so its setup. The command line's
    // part of it may leave no dial with a port's own: the port's alone then.
    const auto useSetupOf = [&](const QString& device) {
        if (!form.setFrequencyAction().setSetup(setupFor(device, invocation, preferences))) {
            form.setFrequencyAction().setSetup(preferences.setup(device));
            tell(QString::fromStdString(SetOutcomeText::noSettableDial()));
        }
    };
    form.setLanguage(currentLanguage());
    QObject::connect(&form, &Form31::languageChosen, &form, [&](Language language) {
        tell(preferences.setLanguage(language));
        // In both languages: the user may read only the one just picked.
        form.showNotice(QStringLiteral("表示言語は次に起動したときから変わります。\n"
                                       "The language changes the next time orlend starts."));
    });
    useSetupOf(form.device());
    QObject::connect(&form, &Form31::portChosen, &form, [&](const QString& device) {
        useSetupOf(device);
        tell(preferences.setPort(device));
    });
    QObject::connect(&form, &Form31::setupChosen, &form, [&](const SynthesizerSetup& setup) {
        tell(preferences.setSetup(form.device(), setup));
    });
    QObject::connect(
        &form, &Form31::memoriesChanged, &form,
        [&](const FrequencyMemories& memories) { tell(preferences.setMemories(memories)); });
    FrequencySweep sweep(form.framePacer());
    form.setSweep(sweep);

    // Clients read a frequency from the start: the one this port's line had
    // when the program last ended, or what the fields say.
    const auto earlierFrequency = [&] {
        const auto remembered = preferences.lastFrequency(form.device());
        return remembered ? remembered : form.fieldsFrequency();
    };
    LineTarget remote(form.framePacer());
    remote.setEarlierFrequency(earlierFrequency);
    QObject::connect(&remote, &LineTarget::frequencySent, &form, &Form31::showRemoteFrequency);
    form.setLiveTuning(preferences.liveTuning());
    QObject::connect(&form, &Form31::liveTuningToggled, &form,
                     [&](bool on) { tell(preferences.setLiveTuning(on)); });

    form.show();
    // Closing the window ends the program at once, not only once Qt finds
    // no window of it left: nothing else the event loop may still have (an
    // accessibility call in flight, a timer) keeps it, and its port, alive.
    QObject::connect(&form, &Form31::closed, &form, &QCoreApplication::quit);
    wireServer(
        ServerSwitch<RemoteControl, RigctlTarget>{
            rigctl, invocation.listen.value_or(QString()), remote, RemoteControlText::kRigctl,
            &loadRemoteControl, &Form31::setRemoteControlState, &Preferences::remoteControl,
            &Preferences::setRemoteControl},
        &Form31::remoteControlToggled, form, preferences);
    wireServer(ServerSwitch<ScpiControl, ScpiTarget>{scpi, invocation.scpi.value_or(QString()),
                                                     remote, RemoteControlText::kScpi,
                                                     &loadScpiControl, &Form31::setScpiState,
                                                     &Preferences::scpi, &Preferences::setScpi},
               &Form31::scpiToggled, form, preferences);
    const int status = QApplication::exec();
    rememberLastFrequency(preferences, form.device(), form.setFrequencyAction().lastSent());
    return status;
}

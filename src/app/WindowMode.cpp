#include "WindowMode.h"

#include "Form31.h"
#include "FrequencySweep.h"
#include "JapaneseFont.h"
#include "MachinePort.h"
#include "PortChoice.h"
#include "PortListing.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "RemoteControlLoader.h"
#include "RemoteControlText.h"
#include "RigctlLineTarget.h"
#include "SetOutcomeText.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QThreadPool>
#include <QTimer>

std::string whyNoRemoteControl(const RemoteControlLoad& load, const QString& listenText)
{
    if (const auto* missing = std::get_if<RemoteControlMissing>(&load)) {
        return RemoteControlText::moduleMissing(missing->reason.toStdString());
    }
    return RemoteControlText::badAddress(listenText.toStdString());
}

namespace {

// Starts or stops the server, loading it the first time; says why it cannot
// start. The window's menu shows the outcome.
void switchRemoteControl(bool on, std::unique_ptr<RemoteControl>& server, const QString& listenText,
                         RigctlTarget& target, Form31& form, Preferences& preferences)
{
    if (!on) {
        if (server) {
            server->close();
        }
        form.setRemoteControlState(false, {});
        return;
    }
    if (!server) {
        // Remembered as off while the module loads: should loading it kill
        // the program, the next start does not load it again.
        const bool remembered = preferences.remoteControl();
        if (remembered) {
            preferences.setRemoteControl(false);
        }
        RemoteControlLoad load = loadRemoteControl(listenText);
        // Loaded or refused, the program lives: the user's choice stands.
        if (remembered) {
            preferences.setRemoteControl(true);
        }
        if (auto* loaded = std::get_if<std::unique_ptr<RemoteControl>>(&load)) {
            server = std::move(*loaded);
        } else {
            form.setRemoteControlState(false, {});
            form.showProblem(QString::fromStdString(whyNoRemoteControl(load, listenText)));
            return;
        }
    }
    const std::string shown = server->address().toStdString();
    if (!server->isLoopback()) {
        printError(RemoteControlText::noAuthentication(shown));
    }
    if (const auto reason = server->listen(target)) {
        form.setRemoteControlState(false, {});
        form.showProblem(
            QString::fromStdString(RemoteControlText::cannotListen(shown, reason->toStdString())));
        return;
    }
    form.setRemoteControlState(true, server->address());
}

} // namespace

int runWindow(int argc, char* argv[], const Invocation& invocation,
              std::unique_ptr<RemoteControl> server)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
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
    installQtJapaneseTranslationsAtFirstInput(application);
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

    RigctlLineTarget remote(form.framePacer());
    // Clients read a frequency from the start: the one this port's line had
    // when the program last ended, or what the fields say.
    remote.setEarlierFrequency([&] {
        const auto remembered = preferences.lastFrequency(form.device());
        return remembered ? remembered : form.fieldsFrequency();
    });
    QObject::connect(&remote, &RigctlLineTarget::frequencySent, &form,
                     &Form31::showRemoteFrequency);
    form.setLiveTuning(preferences.liveTuning());
    QObject::connect(&form, &Form31::liveTuningToggled, &form,
                     [&](bool on) { tell(preferences.setLiveTuning(on)); });
    const QString listenText = invocation.listen.value_or(QString());
    QObject::connect(&form, &Form31::remoteControlToggled, &form, [&](bool on) {
        switchRemoteControl(on, server, listenText, remote, form, preferences);
        tell(preferences.setRemoteControl(server && server->isListening()));
    });

    form.show();
    if (server || preferences.remoteControl()) {
        // Once the window is up, so that a box can stand in front of it.
        QTimer::singleShot(0, &form, [&] {
            switchRemoteControl(true, server, listenText, remote, form, preferences);
        });
    }
    const int status = QApplication::exec();
    rememberLastFrequency(preferences, form.device(), form.setFrequencyAction().lastSent());
    return status;
}

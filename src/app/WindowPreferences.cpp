#include "WindowPreferences.h"

#include "CommandLine.h"
#include "Form31.h"
#include "LineTarget.h"
#include "PortChoice.h"
#include "PortListing.h"
#include "Preferences.h"
#include "SetFrequencyAction.h"
#include "SetOutcomeText.h"
#include "Translations.h"

#include <QTimer>

#include <memory>

namespace {

// Whether the window sends as the user tunes (off: only Set sends).
constexpr PreferenceSwitch kLiveTuning{"window/liveTuning",
                                       QT_TRANSLATE_NOOP("Preferences", "ライブ同調")};

} // namespace

void wireToPreferences(Form31& form, SetFrequencyAction* synthesizer, Preferences& preferences,
                       const Invocation& invocation)
{
    // What is wrong in the settings file gets a box once the window is up,
    // all that was found together.
    auto unshown = std::make_shared<QStringList>();
    preferences.setWarning([&form, unshown](const QString& text) {
        unshown->append(text);
        if (unshown->size() == 1) {
            QTimer::singleShot(0, &form, [&form, unshown] {
                form.showProblem(std::exchange(*unshown, {}).join(QStringLiteral("\n\n")));
            });
        }
    });
    form.setPortLister(availablePorts);
    form.setMemoriesSource([&preferences] { return preferences.memories(); });
    const auto tell = [&form](const std::optional<QString>& problem) {
        if (problem) {
            form.showProblem(*problem);
        }
    };
    // Each port has its synthesizer, and so its setup. The command line's
    // part of it may leave no dial with a port's own: the port's alone then.
    // A generator has none: what the window dials it outputs.
    const auto useSetupOf = [synthesizer, &preferences, &invocation, tell](const QString& device) {
        if (synthesizer && !synthesizer->setSetup(setupFor(device, invocation, preferences))) {
            synthesizer->setSetup(preferences.setup(device));
            tell(QString::fromStdString(SetOutcomeText::noSettableDial()));
        }
    };
    form.setLanguage(currentLanguage());
    QObject::connect(
        &form, &Form31::languageChosen, &form, [&form, &preferences, tell](Language language) {
            tell(preferences.setLanguage(language));
            // In both languages: the user may read only the one just picked.
            form.showNotice(QStringLiteral("表示言語は次に起動したときから変わります。\n"
                                           "The language changes the next time orlend starts."));
        });
    useSetupOf(form.device());
    QObject::connect(&form, &Form31::portChosen, &form,
                     [&preferences, useSetupOf, tell](const QString& device) {
                         useSetupOf(device);
                         tell(preferences.setPort(device));
                     });
    QObject::connect(&form, &Form31::setupChosen, &form,
                     [&form, &preferences, tell](const SynthesizerSetup& setup) {
                         tell(preferences.setSetup(form.device(), setup));
                     });
    // The window's change applied to the memories as they are now: another
    // orlend may have changed them since the window last looked.
    QObject::connect(&form, &Form31::memoriesChanged, &form,
                     [&form, &preferences, tell](const FrequencyMemories& before,
                                                 const FrequencyMemories& after) {
                         const auto changed =
                             preferences.changeMemories([&](const FrequencyMemories& current) {
                                 return mergedMemories(before, after, current);
                             });
                         form.setMemories(changed.memories);
                         tell(changed.problem);
                     });
    form.setLiveTuning(preferences.isOn(kLiveTuning));
    QObject::connect(&form, &Form31::liveTuningToggled, &form,
                     [&preferences, tell](bool on) { tell(preferences.setOn(kLiveTuning, on)); });
}

void wireRemoteTarget(LineTarget& target, Form31& form, Preferences& preferences)
{
    // Looked up at each call, so the answer follows a change of port.
    target.setEarlierFrequency([&form, &preferences] {
        const auto remembered = preferences.lastFrequency(form.device());
        return remembered ? remembered : form.fieldsFrequency();
    });
    QObject::connect(&target, &LineTarget::frequencySent, &form, &Form31::showRemoteFrequency);
}

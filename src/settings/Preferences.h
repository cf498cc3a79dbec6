#pragma once

#include "FrequencyMemory.h"
#include "Language.h"
#include "LineChoice.h"
#include "PreferenceSwitch.h"
#include "SynthesizerSetup.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

// What the program remembers between runs (QSettings: the XDG config file
// orlend/orlend.conf on Linux, the registry on Windows). A file that cannot
// be read or holds nonsense gives the defaults and a warning on stderr,
// never a failure.
class Preferences
{
public:
    Preferences();
    // For tests: a settings file of their own.
    explicit Preferences(const QString& fileName);
    ~Preferences();

    // Where what is wrong in the file is told besides standard error (the
    // window's box), each thing once a run; what was found before is told
    // at once.
    using Warning = std::function<void(const QString& text)>;
    void setWarning(Warning warning);

    // The device the user chose, or nothing for port 1.
    std::optional<QString> port() const;
    // Saving returns what to tell the user when the settings could not be
    // written; only the first failure of a run says so, and the program goes
    // on with the choice for this run.
    std::optional<QString> setPort(const QString& device);

    // Whether the user left a switch on (off where it was never set).
    bool isOn(const PreferenceSwitch& choice) const;
    std::optional<QString> setOn(const PreferenceSwitch& choice, bool on);
    // The language picked in the menu, read before anything else of a run
    // (and silently: what is wrong in the file is told once the run speaks
    // its language).
    static std::optional<Language> rememberedLanguage();
    // The language the user picked in the menu; nothing: the desktop's.
    std::optional<Language> language() const;
    std::optional<QString> setLanguage(Language language);

    // The named frequencies, in the user's order, as the file has them now
    // (another orlend may have changed them since this one last looked).
    FrequencyMemories memories() const;
    std::optional<QString> setMemories(const FrequencyMemories& memories);
    // A change of the memories as every orlend process makes one, so that
    // none is lost: under a lock they all take, change is given the file's
    // list as it is now and returns the new one (nothing: it changes
    // nothing). What the file then holds, and what to tell the user, if
    // anything.
    struct MemoriesChanged
    {
        FrequencyMemories memories;
        std::optional<QString> problem;
    };
    using MemoryChange =
        std::function<std::optional<FrequencyMemories>(const FrequencyMemories& current)>;
    MemoriesChanged changeMemories(const MemoryChange& change);

    // The frequency last put on a device's line, from an earlier run.
    std::optional<std::int32_t> lastFrequency(const QString& device) const;
    std::optional<QString> setLastFrequency(const QString& device, std::int32_t frequencyHz);

    // The synthesizer's setup on a device; the identity where none is saved
    // or what is saved is nonsense.
    SynthesizerSetup setup(const QString& device) const;
    std::optional<QString> setSetup(const QString& device, const SynthesizerSetup& setup);

    // What is on a device's line: the DDS where nothing (or nonsense) is
    // saved.
    LineChoice generator(const QString& device) const;
    std::optional<QString> setGenerator(const QString& device, const LineChoice& choice);
    // The generator's model last found on a device, as the user reads it
    // ("FY6900-60M"); nothing before the first.
    std::optional<QString> generatorModel(const QString& device) const;
    std::optional<QString> setGeneratorModel(const QString& device, const QString& model);

private:
    void warnIfUnreadable() const;
    void warn(const QString& text) const;
    // An on/off setting; off, with a warning, when it holds anything else.
    bool switchSetting(const QString& key, const QString& what) const;
    std::optional<QString> save();

    std::unique_ptr<QSettings> m_settings;
    bool m_saveFailureTold = false;
    Warning m_warning;
    mutable QSet<QString> m_told;
    mutable QStringList m_unheard;
};

/*
 * Keeps the program's settings in a QSettings store, either the user's native one or an INI file
 * given by name, with per-device values under a key built from the device name. Readers check what
 * they find and fall back to a default or to no value, in several cases with a warning that is
 * told once and held until a handler is set. Setters change the store and end in save(), which
 * writes it out and returns a text for the user on the first failure. The frequency memories are
 * shared with other running instances, so changing them is a read, change and write under a lock
 * file.
 */
#include "Preferences.h"

#include "Translations.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Each device's own settings live under its name, made a single key.
QString deviceKey(const QString& device, const char* setting)
{
    // Both arguments go in with one arg() call. The encoded name holds percent signs:
    // "/dev/ttyUSB0" becomes "%2Fdev%2FttyUSB0", and a second chained arg() would take its "%2"
    // for a place marker. Encoding the slashes also keeps the name a single level of the key, as
    // in "ports/%2Fdev%2FttyUSB0/offsetHz".
    return QStringLiteral("ports/%1/%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(device)), QLatin1String(setting));
}

const QString kPortKey = QStringLiteral("serial/port");
const QString kLanguageKey = QStringLiteral("window/language");
const QString kMemoriesKey = QStringLiteral("memories");
// A device path, however unusual, is no longer than this.
constexpr int kLongestDevice = 4096;

} // namespace

Preferences::Preferences()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("orlend"), QStringLiteral("orlend")))
{
    // No handler can be set yet, so a warning raised here waits in m_unheard until setWarning() is
    // called.
    warnIfUnreadable();
}

Preferences::Preferences(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
    warnIfUnreadable();
}

Preferences::~Preferences() = default;

void Preferences::setWarning(Warning warning)
{
    m_warning = std::move(warning);
    // Hands over the warnings raised before there was a handler, in the order they came. The list
    // is emptied before the first call, so a warning raised from inside the handler does not alter
    // the list being walked.
    for (const QString& text : std::exchange(m_unheard, {})) {
        m_warning(text);
    }
}

void Preferences::warn(const QString& text) const
{
    // Once a run: the memories are read again whenever they are shown.
    if (m_told.contains(text)) {
        return;
    }
    // Noted before the handler runs, so a handler that leads back to the same warning does not get
    // it again. The whole text is what is compared: the same trouble with two devices gives two
    // texts, and both are told.
    m_told.insert(text);
    std::fprintf(stderr, "orlend: %s\n", qUtf8Printable(text));
    if (m_warning) {
        m_warning(text);
    } else {
        m_unheard.append(text);
    }
}

void Preferences::warnIfUnreadable() const
{
    if (m_settings->status() != QSettings::NoError) {
        warn(translate("Preferences", "設定ファイル %1 を読めません。既定の設定を使います。")
                 .arg(m_settings->fileName()));
    }
}

std::optional<QString> Preferences::port() const
{
    const QVariant value = m_settings->value(kPortKey);
    if (!value.isValid()) {
        return std::nullopt;
    }
    const QString device = value.toString().trimmed();
    // The type is checked because QSettings reads an unquoted INI value with commas as a list, not
    // a string. Length and emptiness are judged after trimming, and the trimmed name is what the
    // caller gets. A missing port was already answered above without a warning.
    const bool sensible = value.typeId() == QMetaType::QString && !device.isEmpty() &&
                          device.size() <= kLongestDevice && !device.contains(QChar(0));
    if (!sensible) {
        warn(translate("Preferences", "設定ファイル %1 のポートの設定が正しくありません。"
                                      "ポート 1 を使います。")
                 .arg(m_settings->fileName()));
        return std::nullopt;
    }
    return device;
}

std::optional<QString> Preferences::setPort(const QString& device)
{
    m_settings->setValue(kPortKey, device);
    return save();
}

std::optional<std::int32_t> Preferences::lastFrequency(const QString& device) const
{
    bool isNumber = false;
    const qlonglong hertz =
        m_settings->value(deviceKey(device, "lastFrequency")).toString().toLongLong(&isNumber);
    // The upper bound also makes the cast below lossless: 16777215 is accepted, 16777216 is not. A
    // missing, malformed or out-of-range value is answered alike, without a warning.
    if (!isNumber || hertz < 0 || hertz > 16777215) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(hertz);
}

std::optional<QString> Preferences::setLastFrequency(const QString& device,
                                                     std::int32_t frequencyHz)
{
    // Stored without a range check; a value outside what lastFrequency() accepts is read back as
    // none.
    m_settings->setValue(deviceKey(device, "lastFrequency"), frequencyHz);
    return save();
}

SynthesizerSetup Preferences::setup(const QString& device) const
{
    bool ppmRead = false;
    bool offsetRead = false;
    bool multiplierRead = false;
    // The defaults 0, 0 and 1 parse as numbers, so a device with nothing stored yet does not count
    // as a parsing failure.
    const QVariant ppm = m_settings->value(deviceKey(device, "ppmThousandths"), 0);
    const QVariant offset = m_settings->value(deviceKey(device, "offsetHz"), 0);
    const QVariant multiplier = m_settings->value(deviceKey(device, "multiplier"), 1);
    const SynthesizerSetup setup{ppm.toString().toLongLong(&ppmRead),
                                 offset.toString().toInt(&offsetRead),
                                 multiplier.toString().toInt(&multiplierRead)};
    // The order matters: hasSettableDial() is asked only about a setup whose three numbers were
    // read and passed isValid(). This case is separate from the next so that the user learns that
    // the values are well formed but leave no usable dial frequency.
    if (ppmRead && offsetRead && multiplierRead && isValid(setup) && !hasSettableDial(setup)) {
        warn(translate("Preferences",
                       "設定ファイル %1 の %2 の補正・オフセット・逓倍では、0Hz からのどの"
                       "ダイヤル周波数も出力できません。補正なしで使います。")
                 .arg(m_settings->fileName(), device));
        return {};
    }
    // The three values stand or fall together. With an offset of "abc" and a good multiplier of 2,
    // the multiplier is dropped too, since part of a setup would give a different output frequency
    // from the one intended.
    if (!ppmRead || !offsetRead || !multiplierRead || !isValid(setup)) {
        warn(translate("Preferences",
                       "設定ファイル %1 の %2 の補正・オフセット・逓倍の設定が正しくありません。"
                       "補正なしで使います。")
                 .arg(m_settings->fileName(), device));
        return {};
    }
    return setup;
}

std::optional<QString> Preferences::setSetup(const QString& device, const SynthesizerSetup& setup)
{
    m_settings->setValue(deviceKey(device, "ppmThousandths"),
                         static_cast<qlonglong>(setup.ppmThousandths));
    m_settings->setValue(deviceKey(device, "offsetHz"), setup.offsetHz);
    m_settings->setValue(deviceKey(device, "multiplier"), setup.multiplier);
    return save();
}

LineChoice Preferences::generator(const QString& device) const
{
    const QString text = m_settings->value(deviceKey(device, "generator")).toString();
    const auto choice = readLineChoice(text.toStdString());
    const auto* read = std::get_if<LineChoice>(&choice);
    // Anything readLineChoice() does not return as a LineChoice becomes the DDS choice, with no
    // warning, unlike in setup().
    return read ? *read : LineChoice{DdsChoice{}};
}

std::optional<QString> Preferences::setGenerator(const QString& device, const LineChoice& choice)
{
    m_settings->setValue(deviceKey(device, "generator"),
                         QString::fromStdString(lineChoiceText(choice)));
    return save();
}

std::optional<QString> Preferences::generatorModel(const QString& device) const
{
    const QVariant model = m_settings->value(deviceKey(device, "generatorModel"));
    // No value means that nothing is stored under the key; a stored text is returned as it is,
    // even an empty one.
    return model.isValid() ? std::optional(model.toString()) : std::nullopt;
}

std::optional<QString> Preferences::setGeneratorModel(const QString& device, const QString& model)
{
    m_settings->setValue(deviceKey(device, "generatorModel"), model);
    return save();
}

std::optional<QString> Preferences::save()
{
    m_settings->sync();
    // The exchange runs only when the status shows an error, so the first failure sets the flag
    // and returns the text, and later failures return nothing. An empty result therefore does not
    // prove that the write succeeded.
    if (m_settings->status() == QSettings::NoError || std::exchange(m_saveFailureTold, true)) {
        return std::nullopt;
    }
    return translate("Preferences",
                     "設定ファイル %1 に書き込めません。\n"
                     "この実行で変えた設定や記憶は、次に起動したときには元に戻っています。")
        .arg(m_settings->fileName());
}

FrequencyMemories Preferences::memories() const
{
    m_settings->sync(); // what another orlend wrote since
    // The count is the file's word, which a hand may have changed: no more
    // are read than the program ever writes.
    const int written = m_settings->beginReadArray(kMemoriesKey);
    const int count = std::min(written, static_cast<int>(kMostMemories));
    bool unreadable = written > count;
    MemoryCollector collected;
    for (int i = 0; i < count; ++i) {
        // QSettings numbers array entries from 1 in its keys: index 0 reads "memories/1/name" and
        // "memories/1/hertz".
        m_settings->setArrayIndex(i);
        const QString name = m_settings->value(QStringLiteral("name")).toString();
        bool read = false;
        const qlonglong hertz =
            m_settings->value(QStringLiteral("hertz")).toString().toLongLong(&read);
        if (!isMemoryName(name.toStdString()) || !read || hertz < 0 ||
            hertz > kLargestMemoryHertz) {
            // One bad entry is skipped and the rest are still read; the warning waits until after
            // the loop, so several bad entries give one message.
            unreadable = true;
            continue;
        }
        if (!collected.store(name.toStdString(), hertz)) {
            unreadable = true; // more than there may be
            break;
        }
    }
    // Reached after a break as well. Without it, later keys would be looked up inside the memories
    // array.
    m_settings->endArray();
    if (unreadable) {
        warn(translate("Preferences", "設定ファイル %1 のメモリーに読めないものがありました。"
                                      "読めたものだけを使います。")
                 .arg(m_settings->fileName()));
    }
    return collected.take();
}

// Applies a change to the memories as they are stored now, not to a copy the caller may have held
// for a while. Returns the resulting list together with a problem text, if there is one.
Preferences::MemoriesChanged Preferences::changeMemories(const MemoryChange& change)
{
    // Beside the settings file (QSettings takes ".lock" for its own reads
    // and writes); the registry, Windows' own settings, has no folder of
    // its own.
#ifdef Q_OS_WIN
    const bool inAFile = m_settings->format() == QSettings::IniFormat;
#else
    const bool inAFile = true;
#endif
    const QString lockPath = inAFile
                                 ? m_settings->fileName() + QStringLiteral(".memories.lock")
                                 : QDir::temp().filePath(QStringLiteral("orlend-memories.lock"));
    // The folder is there before the first settings are written.
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    // Held until the function returns, so that the read, the change and the write are one step for
    // other instances that use the same lock. Without it, two of them could start from the same
    // list and the later write would lose the earlier change.
    QLockFile lock(lockPath);
    // Where no lock can be made (a folder that cannot be written), the
    // change is tried all the same: the write says why it fails.
    if (!lock.tryLock(10'000) && lock.error() == QLockFile::LockFailedError) {
        // Another instance still held the lock after the ten-second wait: the change is not
        // applied, and the caller gets the stored list to show.
        return {memories(), translate("Preferences", "設定ファイル %1 のメモリーを変えられません。"
                                                     "ほかの orlend が変えている途中です。")
                                .arg(m_settings->fileName())};
    }
    FrequencyMemories current = memories();
    std::optional<FrequencyMemories> changed = change(current);
    // The change declined, so nothing is written and this is not reported as a problem.
    if (!changed) {
        return {std::move(current), std::nullopt};
    }
    std::optional<QString> problem = setMemories(*changed);
    // The changed list is returned even if saving it failed, so the caller can go on using it
    // during this run.
    return {std::move(*changed), std::move(problem)};
}

std::optional<QString> Preferences::setMemories(const FrequencyMemories& memories)
{
    // Removing the old array first clears entries beyond the new size: going from five memories to
    // three would otherwise leave the keys of the fourth and fifth behind. An empty list leaves
    // just a size of 0.
    m_settings->remove(kMemoriesKey);
    m_settings->beginWriteArray(kMemoriesKey, static_cast<int>(memories.size()));
    for (int i = 0; i < static_cast<int>(memories.size()); ++i) {
        m_settings->setArrayIndex(i);
        const FrequencyMemory& memory = memories[static_cast<std::size_t>(i)];
        m_settings->setValue(QStringLiteral("name"), QString::fromStdString(memory.name));
        m_settings->setValue(QStringLiteral("hertz"), static_cast<qlonglong>(memory.hertz));
    }
    m_settings->endArray();
    return save();
}

// Opens the native store itself and uses no member, so it does not see a settings file given by
// name. An unknown language is not warned about here, as it is in language().
std::optional<Language> Preferences::rememberedLanguage()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("orlend"), QStringLiteral("orlend"));
    return languageNamed(settings.value(kLanguageKey).toString());
}

std::optional<Language> Preferences::language() const
{
    const QVariant value = m_settings->value(kLanguageKey);
    if (!value.isValid()) {
        return std::nullopt;
    }
    const auto language = languageNamed(value.toString());
    if (!language) {
        warn(translate("Preferences",
                       "設定ファイル %1 "
                       "の表示言語の設定が正しくありません。デスクトップの言語を使います。")
                 .arg(m_settings->fileName()));
    }
    return language;
}

std::optional<QString> Preferences::setLanguage(Language language)
{
    m_settings->setValue(kLanguageKey, languageCode(language));
    return save();
}

bool Preferences::switchSetting(const QString& key, const QString& what) const
{
    const QVariant value = m_settings->value(key, false);
    const QString text = value.toString();
    // A missing key becomes "false" through the default and passes quietly. The comparison is
    // exact, so "1" or "True" is warned about and read as off.
    if (text != QLatin1String("true") && text != QLatin1String("false")) {
        warn(
            translate("Preferences", "設定ファイル %1 の%2の設定が正しくありません。オフにします。")
                .arg(m_settings->fileName(), what));
        return false;
    }
    return text == QLatin1String("true");
}

bool Preferences::isOn(const PreferenceSwitch& choice) const
{
    return switchSetting(QLatin1String(choice.key), translate("Preferences", choice.name));
}

std::optional<QString> Preferences::setOn(const PreferenceSwitch& choice, bool on)
{
    // The bool reads back as the text "true" or "false", the two forms switchSetting() accepts.
    m_settings->setValue(QLatin1String(choice.key), on);
    return save();
}

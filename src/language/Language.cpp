/*
 * Turns languages into their two-letter codes and back, and settles which language a run speaks.
 */
#include "Language.h"

std::optional<Language> languageNamed(const QString& code)
{
    // The match is exact: "EN" or "en-US" gives nothing here.
    if (code == QLatin1String("ja")) {
        return Language::Japanese;
    }
    if (code == QLatin1String("en")) {
        return Language::English;
    }
    return std::nullopt;
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
}

Language chooseLanguage(std::optional<Language> commandLine, std::optional<Language> remembered,
                        const QStringList& desktopLanguages)
{
    if (commandLine) {
        return *commandLine;
    }
    if (remembered) {
        return *remembered;
    }
    // "en", "en-US", "en_GB": English. QLocale gives "C" for a C locale.
    const QString first = desktopLanguages.value(0);
    // The separator belongs to the test, so a longer code such as "enm" is not English. An empty
    // list gives an empty string and so Japanese.
    const bool english = first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
                         first.startsWith(QLatin1String("en_"));
    return english ? Language::English : Language::Japanese;
}

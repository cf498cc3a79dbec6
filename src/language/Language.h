#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The languages orlend speaks: Japanese, its own, and English.
enum class Language
{
    Japanese,
    English,
};

// "ja" or "en" (as --language and the settings file give it).
std::optional<Language> languageNamed(const QString& code);
QString languageCode(Language language);

// The language of a run: the command line's, else the one the user picked
// in the menu, else English where the desktop's first language is English,
// else Japanese (a locale that says nothing, C or POSIX, included).
Language chooseLanguage(std::optional<Language> commandLine, std::optional<Language> remembered,
                        const QStringList& desktopLanguages);

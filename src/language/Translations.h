#pragma once

#include "Language.h"

#include <QString>

#include <string>

class QCoreApplication;

// The program's texts are written in Japanese; other languages come from
// their translation files (orlend_en.qm), found in the program's resources
// or in the folders given.
//
// Loads the translation of language for this run: true when there is none
// to load (Japanese) or it was loaded; false when it could not be found, and
// the run then speaks Japanese.
bool useLanguage(Language language, const QStringList& folders);
// Which language this run speaks.
Language currentLanguage();
// Makes the translation Qt's too, for the windows' tr() and Qt's own texts;
// once the application exists.
void installTranslations(QCoreApplication& application);

// A text of the program in this run's language. lupdate finds it as it finds
// QCoreApplication::translate.
QString translate(const char* context, const char* source);

namespace translations_detail {
inline QString asText(const QString& text)
{
    return text;
}
inline QString asText(const std::string& text)
{
    return QString::fromStdString(text);
}
inline QString asText(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace translations_detail

// text with its %1, %2… filled in, in one pass (a value holding "%2" stays
// as it is).
template <typename... Values> std::string filled(const QString& text, const Values&... values)
{
    if constexpr (sizeof...(values) == 0) {
        return text.toStdString();
    } else {
        return text.arg(translations_detail::asText(values)...).toStdString();
    }
}

/*
 * Holds the run's language and at most one translator as state of the whole process. useLanguage
 * sets both and has to come before installTranslations, which only hands on a translator already
 * loaded. translate asks that same translator and falls back to the source text.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {

Language g_language = Language::Japanese;
std::unique_ptr<QTranslator> g_translator;

} // namespace

bool useLanguage(Language language, const QStringList& folders)
{
    g_language = language;
    g_translator.reset();
    if (language == Language::Japanese) {
        return true; // the texts as written
    }
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("orlend_") + languageCode(language);
    bool loaded = translator->load(name, QStringLiteral(":/i18n"));
    for (const QString& folder : folders) {
        // Once one load succeeds the others are skipped, so an earlier folder wins over a later
        // one.
        loaded = loaded || translator->load(name, folder);
    }
    if (!loaded) {
        g_language = Language::Japanese; // what the texts are written in
        return false;
    }
    g_translator = std::move(translator);
    return true;
}

Language currentLanguage()
{
    return g_language;
}

void installTranslations(QCoreApplication&)
{
    if (g_translator) {
        // Qt does not take ownership; g_translator keeps the object alive.
        QCoreApplication::installTranslator(g_translator.get());
    }
}

QString translate(const char* context, const char* source)
{
    if (g_translator) {
        const QString translated = g_translator->translate(context, source);
        if (!translated.isEmpty()) {
            return translated;
        }
    }
    return QString::fromUtf8(source);
}

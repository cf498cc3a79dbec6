#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtJapaneseTranslations(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    // A build that carries the file as a resource uses it; others use the
    // one installed with Qt.
    const bool loaded = translator->load(QStringLiteral(":/translations/qtbase_ja.qm")) ||
                        translator->load(QStringLiteral("qtbase_ja"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

#include "QtTranslations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Watches the application's events until the first input, loads the
// translations before that input reaches its widget, and goes.
class TranslateAtFirstInput final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: {
            QCoreApplication& application = *QCoreApplication::instance();
            application.removeEventFilter(this);
            installQtJapaneseTranslations(application);
            deleteLater();
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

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

void installQtJapaneseTranslationsAtFirstInput(QCoreApplication& application)
{
    application.installEventFilter(new TranslateAtFirstInput(&application));
}

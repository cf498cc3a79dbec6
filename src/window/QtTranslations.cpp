#include "QtTranslations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace {

// Watches a window until its first paint has been sent, then loads the
// translations from the event loop, after that paint, and goes.
class TranslateAfterFirstPaint final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* window, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                installQtJapaneseTranslations(*QCoreApplication::instance());
            });
            deleteLater();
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

void installQtJapaneseTranslationsAfterFirstPaint(QWidget& window)
{
    auto* watcher = new TranslateAfterFirstPaint(&window);
    window.installEventFilter(watcher);
}

#include "Form31.h"
#include "JapaneseFont.h"
#include "QtTranslations.h"
#include "SystemSerialPort.h"
#include "TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlend.Orlend"));
    installQtJapaneseTranslations(application);
    substituteJapaneseGothic();
    quitOnTerminationSignals();

    Form31 form(std::make_unique<SystemSerialPort>());
    form.show();
    return QApplication::exec();
}

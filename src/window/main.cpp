#include "Form31.h"
#include "JapaneseFont.h"
#include "SystemSerialPort.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orlend.Orlend"));
    substituteJapaneseGothic();

    Form31 form(std::make_unique<SystemSerialPort>());
    form.show();
    return QApplication::exec();
}

#include "Form31.h"
#include "JapaneseFont.h"
#include "SystemSerialPort.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlend"));
    substituteJapaneseGothic();

    Form31 form(std::make_unique<SystemSerialPort>());
    form.show();
    return QApplication::exec();
}

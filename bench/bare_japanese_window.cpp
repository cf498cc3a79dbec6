// The plainest Qt Widgets window that shows what orlend's window shows in
// Japanese, in the same gothic: the floor orlend's start-up is measured
// against (bench/startup_fair.py).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("DDSコントロールプログラム\u3000Ver3.1"));
    window.setFixedSize(312, 274);
    const QFont gothic(QStringLiteral("IPAPGothic"), 12);
    const struct
    {
        const char* text;
        int x;
        int y;
    } labels[] = {
        {"設定周波数", 112, 32}, {"Ｍ", 96, 88},   {"ｋ", 176, 88},    {"Ｈｚ", 256, 88},
        {"Ｍ", 256, 120},        {"ｋ", 256, 144}, {"Ｈｚ", 256, 168}, {"DDS設定の実行", 176, 240},
    };
    for (const auto& label : labels) {
        auto* text = new QLabel(QString::fromUtf8(label.text), &window);
        text->setFont(gothic);
        text->move(label.x, label.y);
    }
    window.show();
    return QApplication::exec();
}

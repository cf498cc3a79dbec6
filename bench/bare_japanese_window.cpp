// The plainest Qt Widgets window that shows what orlend's window shows in
// Japanese, in the same gothic: the floor orlend's start-up is measured
// against (bench/startup_fair.py).
//
// Built with BARE_WITH_CONTROLS it is bare_controls_window: the same window
// with orlend's controls added and nothing else (three line edits, three
// scroll bars and a button, the first field focused), which shows what these
// controls cost a start, the floor under orlend's own.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#ifdef BARE_WITH_CONTROLS
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#endif

namespace {

#ifdef BARE_WITH_CONTROLS
void addControls(QWidget& window)
{
    const QFont fieldGothic(QStringLiteral("IPAPGothic"), 18);
    const struct
    {
        const char* text;
        QRect at;
    } fields[] = {{"0", {40, 64, 41, 33}}, {"000", {112, 64, 57, 33}}, {"000", {192, 64, 57, 33}}};
    QLineEdit* first = nullptr;
    for (const auto& field : fields) {
        auto* box = new QLineEdit(QString::fromUtf8(field.text), &window);
        box->setGeometry(field.at);
        box->setFont(fieldGothic);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        first = first ? first : box;
    }
    for (const int y : {120, 144, 168}) {
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setGeometry(48, y, 201, 17);
        bar->setRange(0, 999);
    }
    auto* button = new QPushButton(QStringLiteral("DDS設定の実行"), &window);
    button->setGeometry(160, 240, 145, 25);
    first->setFocus();
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
#ifdef BARE_WITH_CONTROLS
    // Set before any control is made, so that none opens the desktop's
    // default typeface first.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
#endif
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
#ifdef BARE_WITH_CONTROLS
    addControls(window);
#endif
    window.show();
    return QApplication::exec();
}

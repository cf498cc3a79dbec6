#include "JapaneseFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const QString kFamily = QStringLiteral("ＭＳ Ｐゴシック");
constexpr qreal kWindowPoints = 9.75;

// The typeface where it is installed; elsewhere the closest proportional
// Japanese gothic the machine has, asked for by its own name rather than
// mapped to it as a substitute: Qt looks up a list of fallback typefaces for
// every typeface reached through a substitution, a few milliseconds of each
// start.
QString installedFamily()
{
    // IPAPGothic was drawn to the metrics of this typeface; the others are
    // proportional gothics with the same coverage.
    const QString closestFirst[] = {
        kFamily,
        QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Source Han Sans JP"),
        QStringLiteral("IPAGothic"),
    };
    for (const QString& family : closestFirst) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    // None of them: Qt's own fallback finds what it can.
    return kFamily;
}

const QString& windowFamily()
{
    static const QString family = installedFamily();
    return family;
}

} // namespace

QFont japaneseGothic(qreal pointSize)
{
    QFont font(windowFamily());
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

void useJapaneseGothic()
{
    QGuiApplication::setFont(japaneseGothic(kWindowPoints));
}

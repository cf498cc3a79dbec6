#include "JapaneseFont.h"

#include <QGuiApplication>
#include <QStringList>

namespace {
const QString kFamily = QStringLiteral("ＭＳ Ｐゴシック");
constexpr qreal kWindowPoints = 9.75;
} // namespace

QFont japaneseGothic(qreal pointSize)
{
    QFont font(kFamily);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

void useJapaneseGothic()
{
    // IPAPGothic was drawn to the metrics of this typeface; the others are
    // proportional gothics with the same coverage.
    const QStringList closestFirst = {
        QStringLiteral("IPAPGothic"),         QStringLiteral("IPAexGothic"),
        QStringLiteral("VL PGothic"),         QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Source Han Sans JP"), QStringLiteral("IPAGothic"),
    };
    QFont::insertSubstitutions(kFamily, closestFirst);
    QGuiApplication::setFont(japaneseGothic(kWindowPoints));
}

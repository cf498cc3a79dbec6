#include "FieldFont.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// The width a line edit has for its text: inside the frame, less the margin
// QLineEdit keeps on either side (2 pixels, fixed in Qt).
int textWidth(const QLineEdit* box)
{
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box).width() - 2 * 2;
}

} // namespace

void fitFieldFont(QLineEdit* box, const QString& widest)
{
    QFont font = box->font();
    const qreal needed = QFontMetricsF(font).horizontalAdvance(widest);
    const int room = textWidth(box);
    if (needed <= room) {
        return;
    }
    // Text width scales with the point size, but for hinting: start from the
    // proportional size in quarter points and make sure.
    font.setPointSizeF(std::floor(font.pointSizeF() * room / needed * 4) / 4);
    while (QFontMetricsF(font).horizontalAdvance(widest) > room && font.pointSizeF() > 12) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    box->setFont(font);
}

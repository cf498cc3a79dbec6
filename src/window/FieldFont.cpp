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

QFont fontFitting(const QFont& font, const QString& text, qreal room, qreal smallestPoints)
{
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed <= room) {
        return font;
    }
    // Text width scales with the point size, but for hinting: start from the
    // proportional size in quarter points and make sure.
    QFont fitting = font;
    fitting.setPointSizeF(std::floor(font.pointSizeF() * room / needed * 4) / 4);
    while (QFontMetricsF(fitting).horizontalAdvance(text) > room &&
           fitting.pointSizeF() > smallestPoints) {
        fitting.setPointSizeF(fitting.pointSizeF() - 0.25);
    }
    return fitting;
}

void fitFieldFont(QLineEdit* box, const QString& widest)
{
    box->setFont(fontFitting(box->font(), widest, textWidth(box), 12));
}

#pragma once

#include <QFont>

class QLineEdit;
class QString;

// font, or the same made just small enough for text to fit in room pixels,
// but never below smallestPoints.
QFont fontFitting(const QFont& font, const QString& text, qreal room, qreal smallestPoints);

// The fields were laid out for the original typeface's digits; a stand-in
// with wider digits is made just small enough for widest, the widest value
// the field's scroll bar writes, to show whole.
void fitFieldFont(QLineEdit* box, const QString& widest);

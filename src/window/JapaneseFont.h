#pragma once

#include <QFont>

// The window's typeface, "ＭＳ Ｐゴシック", at normal weight.
QFont japaneseGothic(qreal pointSize);

// Where the typeface is not installed, maps it to the closest proportional
// Japanese gothic the machine has, rather than a Latin font.
void substituteJapaneseGothic();

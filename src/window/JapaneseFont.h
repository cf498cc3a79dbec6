#pragma once

#include <QFont>

// The window's typeface, "ＭＳ Ｐゴシック", at normal weight.
QFont japaneseGothic(qreal pointSize);

// Where the typeface is not installed, maps it to the closest proportional
// Japanese gothic the machine has, rather than a Latin font; and makes it the
// application's font at the window's size. A control lays its text out as it
// is made, before the window's font reaches it: with another default, a
// second typeface would be loaded at every start for nothing.
void useJapaneseGothic();

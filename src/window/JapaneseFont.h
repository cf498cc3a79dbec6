#pragma once

#include <QFont>

// The window's typeface, "ＭＳ Ｐゴシック", at normal weight; where it is not
// installed, the closest proportional Japanese gothic the machine has, rather
// than a Latin font.
QFont japaneseGothic(qreal pointSize);

// Makes that typeface the application's font at the window's size. A control
// lays its text out as it is made, before the window's font reaches it: with
// another default, a second typeface would be loaded at every start for
// nothing.
void useJapaneseGothic();

#pragma once

class QLineEdit;
class QString;

// The fields were laid out for the original typeface's digits; a stand-in
// with wider digits is made just small enough for widest, the widest value
// the field's scroll bar writes, to show whole.
void fitFieldFont(QLineEdit* box, const QString& widest);

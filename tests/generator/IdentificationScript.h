#pragma once

#include "Identification.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// An exchange with a unit as a test writes it: each command identification
// is expected to send, and the unit's reply line, or kTimeout.
using Exchange = QList<QPair<QByteArray, QByteArray>>;
inline const QByteArray kTimeout = QByteArrayLiteral("<timeout>");

// "fy6900 B 60 MHz told, by unit", "no answer": what identification ended in.
QString summary(const IdentificationStep& step);

// A write identification asked for that came before the unit was known, or
// is none of the format probe's; empty when there is none.
QString misplacedWrite(const GeneratorCommand& command, bool modelKnown);

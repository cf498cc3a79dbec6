#pragma once

#include <QtMath>

// Positions and sizes of the window are laid out in twips, 1/1440 inch.
inline int twipsToPixels(int twips, qreal logicalDpi)
{
    return qRound(twips * logicalDpi / 1440.0);
}

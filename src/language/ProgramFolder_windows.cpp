#include "ProgramFolder.h"

const QString& programFolder()
{
    // The Windows build carries its translations inside.
    static const QString none;
    return none;
}

#include "ProgramFolder.h"

const QString& programFolder()
{
    // The Windows build carries its module and translations inside.
    static const QString none;
    return none;
}

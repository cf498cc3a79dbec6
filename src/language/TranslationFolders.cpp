/*
 * Gives the search order for translations: the program's folder, then one relative to it.
 */
#include "ProgramFolder.h"

QStringList translationFolders()
{
    if (programFolder().isEmpty()) {
        return {};
    }
    return {programFolder(),
            programFolder() + QStringLiteral("/" ORLEND_TRANSLATIONS_FROM_PROGRAM)};
}

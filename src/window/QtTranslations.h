#pragma once

class QCoreApplication;

// Loads Qt's own Japanese texts (the fields' context menu, standard dialog
// buttons), since every text of the program is Japanese whatever the
// locale. False when the translation is not installed.
bool installQtJapaneseTranslations(QCoreApplication& application);

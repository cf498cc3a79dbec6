#pragma once

class QCoreApplication;

// Loads Qt's own Japanese texts (the fields' context menu, standard dialog
// buttons), since every text of the program is Japanese whatever the
// locale. False when the translation is not installed.
bool installQtJapaneseTranslations(QCoreApplication& application);

// The same, at the program's first input: a key, a click, a wheel turn or a
// context menu. Qt's own texts show only in what input opens (menus,
// dialogs, file choosers); the window's first paint has none of them, and a
// box that comes without input has only its OK button, which reads the same
// in both languages. What is open by then is retranslated.
void installQtJapaneseTranslationsAtFirstInput(QCoreApplication& application);

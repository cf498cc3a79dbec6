#pragma once

class QCoreApplication;
class QWidget;

// Loads Qt's own Japanese texts (the fields' context menu, standard dialog
// buttons), since every text of the program is Japanese whatever the
// locale. False when the translation is not installed.
bool installQtJapaneseTranslations(QCoreApplication& application);

// The same, once window has been painted for the first time: that paint
// shows none of Qt's own texts, and the window appears sooner without them.
// What is open by then is retranslated.
void installQtJapaneseTranslationsAfterFirstPaint(QWidget& window);

#pragma once

#include <QString>
#include <QStringList>

// The folder of the program's file as it was when first asked, which main
// does at start: an upgrade may replace the file while the program runs,
// and what is found beside the new one would be another version's. Empty
// once replaced, or where the program carries everything inside (Windows).
const QString& programFolder();

// Where the translations are: beside the program in the build tree, in the
// data directory once installed (the Windows build carries them inside).
QStringList translationFolders();

#pragma once

#include <QString>

// The folder of the program's file as it was when first asked, which main
// does at start: an upgrade may replace the file while the program runs,
// and what is found beside the new one would be another version's. Empty
// once replaced, or where the program carries everything inside (Windows).
const QString& programFolder();

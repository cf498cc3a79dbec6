#pragma once

#include "LineChoice.h"

#include <QObject>

#include <map>

class Form31;
class Preferences;

// What is on the window's port, a switch of its menu each (the DDS, a
// FeelTech, a JDS6600-family generator), the one in use checked. Choosing
// another remembers it for the port; the run then starts again on its line.
class WindowGenerators final : public QObject
{
    Q_OBJECT

public:
    // All of them outlive it; inUse: what the window's line is.
    WindowGenerators(Form31& form, Preferences& preferences, const LineChoice& inUse);

signals:
    // Another was chosen and remembered for the port.
    void chosen(const LineChoice& choice);

private:
    void toggled(int entry, bool on);

    Form31& m_form;
    Preferences& m_preferences;
    LineChoice m_inUse;
    // Each entry's choice, by the menu's number for it.
    std::map<int, LineChoice> m_entries;
};

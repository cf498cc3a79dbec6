#pragma once

#include "FrequencyMemory.h"
#include "Language.h"
#include "PortListing.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QPoint;
class QWidget;

// The window's context menu: the serial port, the switches the program
// adds (its servers), live tuning, the memories, a sweep and the
// synthesizer's setup. Built each time it opens, so that the window's start
// does not pay for it and it lists the ports as they are then.
class WindowMenu final : public QObject
{
    Q_OBJECT

public:
    using PortLister = std::function<std::vector<PortInfo>()>;

    // What the menu shows checked, the window's one record of it.
    struct State
    {
        bool liveTuning = false;
        Language language = Language::Japanese;
        // The synthesizer's setup, which a generator's line has none of.
        bool setupOffered = true;
    };

    // A check item the program adds after the ports, in the order added
    // (a server, a setting of one): its text while on may say where (%1).
    struct SwitchEntry
    {
        QString objectName;
        QString whileOn;
        QString whileOff;
    };

    explicit WindowMenu(QWidget* window);

    // Adds a switch, off; its number, for setSwitch() and switchToggled().
    int addSwitch(const SwitchEntry& entry);
    // What the switch shows: checked or not, and where while on.
    void setSwitch(int entry, bool on, const QString& whereOn = {});

    void setPortLister(PortLister lister) { m_portLister = std::move(lister); }
    State& state() { return m_state; }
    const State& state() const { return m_state; }
    // Shows the menu with the device in use and the memories listed.
    void exec(const QPoint& globalPosition, const QString& device,
              const FrequencyMemories& memories);

signals:
    void portChosen(const QString& device);
    void otherPortAsked();
    // The user toggled a switch; the menu shows what it is told next.
    void switchToggled(int entry, bool on);
    void liveTuningToggled(bool on);
    void languageChosen(Language language);
    void memoryRecalled(const QString& name);
    void memoryStoreAsked();
    void memoriesManageAsked();
    void sweepAsked();
    void setupAsked();

private:
    void addPorts(QMenu& menu, const QString& device);
    void addSwitches(QMenu& menu);
    void addMemories(QMenu& menu, const FrequencyMemories& memories);
    void addLanguages(QMenu& menu, Language current);

    QWidget* m_window;
    State m_state;
    struct Switch
    {
        SwitchEntry entry;
        bool on = false;
        QString whereOn;
    };
    std::vector<Switch> m_switches;
    PortLister m_portLister = [] { return std::vector<PortInfo>{}; };
};

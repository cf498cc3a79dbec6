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

// The window's context menu: the serial port, remote control, SCPI, live tuning,
// the memories, a sweep and the synthesizer's setup. Built each time it
// opens, so that the window's start does not pay for it and it lists the
// ports as they are then.
class WindowMenu final : public QObject
{
    Q_OBJECT

public:
    using PortLister = std::function<std::vector<PortInfo>()>;

    // What the menu shows checked, the window's one record of it.
    struct State
    {
        bool remoteControlOn = false;
        QString remoteControlAddress;
        bool scpiOn = false;
        QString scpiAddress;
        bool vxi11On = false;
        QString vxi11Address;
        bool vxi11AlternatePorts = false;
        bool liveTuning = false;
        Language language = Language::Japanese;
    };

    explicit WindowMenu(QWidget* window);

    void setPortLister(PortLister lister) { m_portLister = std::move(lister); }
    State& state() { return m_state; }
    const State& state() const { return m_state; }
    // Shows the menu with the device in use and the memories listed.
    void exec(const QPoint& globalPosition, const QString& device,
              const FrequencyMemories& memories);

signals:
    void portChosen(const QString& device);
    void otherPortAsked();
    void remoteControlToggled(bool on);
    void scpiToggled(bool on);
    void vxi11Toggled(bool on);
    void vxi11AlternatePortsToggled(bool on);
    void liveTuningToggled(bool on);
    void languageChosen(Language language);
    void memoryRecalled(const QString& name);
    void memoryStoreAsked();
    void memoriesManageAsked();
    void sweepAsked();
    void setupAsked();

private:
    void addPorts(QMenu& menu, const QString& device);
    // A server's check item: its text says where it listens while on.
    struct ServerItem
    {
        const char* objectName;
        bool on;
        QString whileOn;
        QString whileOff;
        void (WindowMenu::*toggled)(bool);
    };
    void addServer(QMenu& menu, const ServerItem& item);
    void addMemories(QMenu& menu, const FrequencyMemories& memories);
    void addLanguages(QMenu& menu, Language current);

    QWidget* m_window;
    State m_state;
    PortLister m_portLister = [] { return std::vector<PortInfo>{}; };
};

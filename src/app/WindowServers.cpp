/*
 * Ties the menu's switches to the remote servers. The constructor adds a switch for each row of
 * the server table and its settings, and m_entries maps each menu number back to its place in
 * m_switched. Clicks arrive in toggled, while servers wanted from the start are switched on by a
 * timer once the event loop runs. Both ways end in switchServer, which starts or stops the server
 * and sets the menu to the outcome.
 */
#include "WindowServers.h"

#include "Form31.h"
#include "PortChoice.h"
#include "Preferences.h"
#include "RemoteControlText.h"
#include "RemoteServer.h"
#include "RemoteServers.h"
#include "ServerRow.h"
#include "ServerTable.h"
#include "ServersAsked.h"
#include "Translations.h"
#include "WindowMenu.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

WindowMenu::SwitchEntry menuEntry(const ServerMenuEntry& entry)
{
    return {QString::fromLatin1(entry.objectName), translate("WindowMenu", entry.whileOn),
            translate("WindowMenu", entry.whileOff)};
}

} // namespace

WindowServers::WindowServers(Form31& form, Preferences& preferences, RemoteServers& servers,
                             const ServersAsked& asked)
    : m_form(form), m_preferences(preferences), m_servers(servers)
{
    for (const ServerRow& row : serverRows()) {
        add(row, asked);
    }
    connect(&form.menu(), &WindowMenu::switchToggled, this, &WindowServers::toggled);
}

void WindowServers::add(const ServerRow& row, const ServersAsked& asked)
{
    const auto address = asked.addresses.find(&row);
    const bool wanted = address != asked.addresses.end();
    WindowMenu& menu = m_form.menu();
    m_switched.push_back({&row,
                          wanted ? address->second : *row.address({}),
                          menu.addSwitch(menuEntry(row.menu)),
                          {},
                          {},
                          false});
    // This reference holds only until the next push_back, which may move the elements; what
    // outlives this call keeps the index instead.
    Switched& switched = m_switched.back();
    // For the second server with two settings, the entries map to {1, none}, {1, 0} and {1, 1}.
    m_entries[switched.entry] = {m_switched.size() - 1, std::nullopt};
    for (std::size_t i = 0; i < row.settings.size(); ++i) {
        const ServerSetting& setting = row.settings[i];
        // The command line can only turn a setting on: left out, the remembered value counts. What
        // it turns on is not saved here.
        const bool on = asked.settings.contains(&setting) || m_preferences.isOn(setting.preference);
        const int entry = menu.addSwitch(menuEntry(setting.menu));
        menu.setSwitch(entry, on);
        switched.settings.push_back(on);
        switched.settingEntries.push_back(entry);
        m_entries[entry] = {m_switched.size() - 1, i};
    }
    if (wanted || m_preferences.isOn(row.preference)) {
        // Once the window is up, so that a box can stand in front of it.
        QTimer::singleShot(0, this, [this, server = m_switched.size() - 1] {
            switchServer(m_switched[server], true);
        });
    }
}

void WindowServers::toggled(int entry, bool on)
{
    const auto found = m_entries.find(entry);
    if (found == m_entries.end()) {
        return;
    }
    Switched& switched = m_switched[found->second.server];
    if (found->second.setting) {
        toggleSetting(switched, *found->second.setting, on);
        return;
    }
    switchServer(switched, on);
    // Saves what came of the click, not what was asked: if listening fails, the server is
    // remembered as off. The start from the timer does not pass here and saves nothing.
    tell(m_preferences.setOn(switched.row->preference, m_servers.isListening(*switched.row)));
}

void WindowServers::toggleSetting(Switched& switched, std::size_t setting, bool on)
{
    switched.settings[setting] = on;
    m_form.menu().setSwitch(switched.settingEntries[setting], on);
    tell(m_preferences.setOn(switched.row->settings[setting].preference, on));
    // A change takes effect at once where the server is on.
    if (m_servers.isListening(*switched.row)) {
        switchServer(switched, true);
    }
}

void WindowServers::switchServer(Switched& switched, bool on)
{
    const ServerRow& row = *switched.row;
    WindowMenu& menu = m_form.menu();
    if (!on) {
        // Asked first, so that server(row) is not called for a server that is not on.
        if (m_servers.isListening(row)) {
            m_servers.server(row).close();
        }
        menu.setSwitch(switched.entry, false);
        return;
    }
    const std::string shown = switched.address.toString().toStdString();
    if (!switched.address.isLoopback()) {
        printError(RemoteControlText::noAuthentication(row.texts, shown));
    }
    RemoteServer& server = m_servers.server(row);
    // Applied before listen, so that the first client already meets the chosen settings.
    for (std::size_t i = 0; i < row.settings.size(); ++i) {
        row.settings[i].apply(server, switched.settings[i]);
    }
    // Wired the first time it listens: the server is made only where it
    // is wanted.
    if (row.watch && !std::exchange(switched.watched, true)) {
        // The listener may outlive this object, hence the QPointer. Only news marked as a problem
        // is shown; the rest is dropped. The watched flag is set even if listen then fails, so a
        // later try does not wire a second listener.
        row.watch(server, switched.address, [self = QPointer(this)](const ServerNews& news) {
            if (self && news.problem) {
                self->m_form.showWarning(QString::fromStdString(news.text));
            }
        });
    }
    if (const auto reason = server.listen(switched.address)) {
        menu.setSwitch(switched.entry, false);
        m_form.showProblem(QString::fromStdString(
            RemoteControlText::cannotListen(row.texts, shown, reason->toStdString())));
        return;
    }
    menu.setSwitch(switched.entry, true, switched.address.toString());
}

void WindowServers::tell(const std::optional<QString>& problem) const
{
    if (problem) {
        m_form.showProblem(*problem);
    }
}

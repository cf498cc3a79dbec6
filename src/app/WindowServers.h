#pragma once

#include "ListenAddress.h"

#include <QObject>

#include <map>
#include <optional>
#include <vector>

class Form31;
class Preferences;
class RemoteServers;
struct ServerRow;
struct ServersAsked;

// The window's servers, each a switch of its menu, with its settings:
// started once the window is up where the command line asked for them or
// the user left them on (at the command line's address, else the
// default); a setting as the command line gives it for this run, else as
// remembered, until the user changes it in the menu, where it takes effect
// at once.
class WindowServers final : public QObject
{
    Q_OBJECT

public:
    // All of them outlive it.
    WindowServers(Form31& form, Preferences& preferences, RemoteServers& servers,
                  const ServersAsked& asked);

private:
    // A server as the menu switches it.
    struct Switched
    {
        const ServerRow* row;
        ListenAddress address;
        int entry;
        // Each setting of the row's: on or not, and its menu entry.
        std::vector<bool> settings;
        std::vector<int> settingEntries;
        // Whether what the user is told of it once it listens is wired.
        bool watched = false;
    };
    // The server and setting (none: the server's own) behind an entry.
    struct EntryOf
    {
        std::size_t server;
        std::optional<std::size_t> setting;
    };

    void add(const ServerRow& row, const ServersAsked& asked);
    void toggled(int entry, bool on);
    void toggleSetting(Switched& switched, std::size_t setting, bool on);
    // Starts or stops a server; says why it cannot start. The menu shows
    // the outcome.
    void switchServer(Switched& switched, bool on);
    void tell(const std::optional<QString>& problem) const;

    Form31& m_form;
    Preferences& m_preferences;
    RemoteServers& m_servers;
    std::vector<Switched> m_switched;
    std::map<int, EntryOf> m_entries;
};

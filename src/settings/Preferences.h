#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

// What the program remembers between runs (QSettings: the XDG config file
// orlend/orlend.conf on Linux, the registry on Windows). A file that cannot
// be read or holds nonsense gives the defaults and a warning on stderr,
// never a failure.
class Preferences
{
public:
    Preferences();
    // For tests: a settings file of their own.
    explicit Preferences(const QString& fileName);
    ~Preferences();

    // The device the user chose, or nothing for port 1.
    std::optional<QString> port() const;
    void setPort(const QString& device);

    // Whether remote control is on, and where it listens.
    bool remoteControl() const;
    void setRemoteControl(bool on);

private:
    void warnIfUnreadable() const;

    std::unique_ptr<QSettings> m_settings;
};

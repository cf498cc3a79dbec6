#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// orlend-dds-sim --json as a generator (ORLEND_SIMULATOR), on its own
// pseudo-terminal; what it took read from its reports.
class StandIn
{
public:
    explicit StandIn(const QStringList& arguments);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    const QString& device() const { return m_device; }
    // Started, on a pseudo-terminal, never on a port of the machine.
    bool onPty() const { return m_device.startsWith(QStringLiteral("/dev/pts/")); }
    bool running() const { return m_process.state() == QProcess::Running; }

    // Every command it took so far, as it reported them.
    const std::vector<QJsonObject>& taken();
    // What it took for the sets, in order: "frequency 1000000000".
    QStringList sets();

private:
    QProcess m_process;
    QString m_device;
    std::vector<QJsonObject> m_taken;
};

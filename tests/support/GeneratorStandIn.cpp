/*
 * Starts the simulator, learns its device path from standard error, then reads its JSON reports
 * from standard output. taken() gathers the reports that have arrived, and sets() picks the sets
 * out of them. Neither waits, so a test has to allow time for a report before counting on it.
 */
#include "GeneratorStandIn.h"

#include <QJsonDocument>
#include <QTest>

StandIn::StandIn(const QStringList& arguments)
{
    m_process.start(qEnvironmentVariable("ORLEND_SIMULATOR", "orlend-dds-sim"),
                    QStringList{"--json"} + arguments);
    // Its first line on standard error names its pseudo-terminal.
    m_process.setReadChannel(QProcess::StandardError);
    // If the process ends early, the wait for a line stops then instead of lasting the full 10
    // seconds.
    if (m_process.waitForStarted(10'000) &&
        QTest::qWaitFor([&] { return m_process.canReadLine() || !running(); }, 10'000)) {
        m_device = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    m_process.setReadChannel(QProcess::StandardOutput);
}

StandIn::~StandIn()
{
    m_process.terminate();
    m_process.waitForFinished(10'000);
}

const std::vector<QJsonObject>& StandIn::taken()
{
    // A line still incomplete is left for the next call.
    while (m_process.canReadLine()) {
        const QJsonObject report = QJsonDocument::fromJson(m_process.readLine()).object();
        if (report.contains(QStringLiteral("command"))) {
            m_taken.push_back(report);
        }
    }
    return m_taken;
}

QStringList StandIn::sets()
{
    QStringList sets;
    for (const QJsonObject& report : taken()) {
        if (report[QStringLiteral("kind")] == QStringLiteral("set")) {
            sets << report[QStringLiteral("setting")].toString() + ' ' +
                        QString::number(report[QStringLiteral("value")].toInteger());
        }
    }
    return sets;
}

// The window's servers as its menu switches them: each one the user left
// on (as the settings file of an earlier version holds it) listens once the
// window is up, its entry checked and saying where; turned off from the
// menu it stops and is remembered off; VXI-11's alternating ports likewise
// remembered. Run in a network of its own (tests/support/private-network):
// the default ports and port 111 are the loopback's.
#include "FormWindow.h"
#include "LineTarget.h"
#include "LoopbackAddress.h"
#include "Preferences.h"
#include "RemoteServers.h"
#include "ServersAsked.h"
#include "TestSuite.h"
#include "Translations.h"
#include "WindowServers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace {

// The window with its servers wired, on a settings file that holds text.
struct WindowWithServers
{
    explicit WindowWithServers(const QByteArray& settings) : settingsPath(written(home, settings))
    {
    }

    void withMenu(const std::function<void(QMenu&)>& look) { window.withMenu(look); }

    QString remembered(const QString& key) const
    {
        return QSettings(settingsPath, QSettings::IniFormat).value(key).toString();
    }

    // The settings file in home, holding text.
    static QString written(const QTemporaryDir& home, const QByteArray& text)
    {
        const QString path = home.filePath(QStringLiteral("orlend.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            qFatal("the settings could not be written");
        }
        return path;
    }

    QTemporaryDir home;
    QString settingsPath;
    Window window;
    LineTarget target{window.line.pacer()};
    RemoteServers servers{target};
    Preferences preferences{settingsPath};
    WindowServers switches{*window.form, preferences, servers, ServersAsked{}};
};

// Whether a TCP connection to the loopback's port is taken.
bool answersAt(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopbackAddress(port);
    const bool taken =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return taken;
}

} // namespace

class WindowServersTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { useLanguage(Language::Japanese, {}); }

    void aServerLeftOnListensAndIsTurnedOffFromTheMenu_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("where");
        QTest::addColumn<quint16>("port");
        QTest::newRow("rigctl") << QByteArray("[remote]\nenabled=true\n")
                                << QStringLiteral("remoteControl")
                                << QStringLiteral("remote/enabled")
                                << QStringLiteral("（rigctld、127.0.0.1:4532）") << quint16(4532);
        QTest::newRow("SCPI") << QByteArray("[scpi]\nenabled=true\n") << QStringLiteral("scpi")
                              << QStringLiteral("scpi/enabled")
                              << QStringLiteral("（計測器の制御、127.0.0.1:5025）")
                              << quint16(5025);
        // Found through its own portmapper, port 111.
        QTest::newRow("VXI-11") << QByteArray("[vxi11]\nenabled=true\n") << QStringLiteral("vxi11")
                                << QStringLiteral("vxi11/enabled")
                                << QStringLiteral("（LAN の計測器、127.0.0.1）") << quint16(111);
    }

    void aServerLeftOnListensAndIsTurnedOffFromTheMenu()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(QString, where);
        QFETCH(quint16, port);
        WindowWithServers shown(settings);
        QTRY_VERIFY_WITH_TIMEOUT(answersAt(port), 5000);
        shown.withMenu([&](QMenu& menu) {
            auto* item = menu.findChild<QAction*>(entry);
            QVERIFY(item && item->isCheckable() && item->isChecked());
            QVERIFY2(item->text().contains(where), qPrintable(item->text()));
            item->trigger();
        });
        QVERIFY(!answersAt(port));
        QCOMPARE(shown.remembered(key), QStringLiteral("false"));
        shown.withMenu([&](QMenu& menu) {
            auto* item = menu.findChild<QAction*>(entry);
            QVERIFY(item && !item->isChecked());
            QVERIFY2(!item->text().contains(QStringLiteral("127.0.0.1")), qPrintable(item->text()));
        });
        QVERIFY(shown.window.boxes.shown.empty());
    }

    // The rows' texts in the run's language: the menu's entries, and the
    // name of a setting the file holds nonsense for.
    void theEntriesAndTheSettingsSpeakTheRunsLanguage()
    {
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        WindowWithServers shown("[scpi]\nenabled=true\n[remote]\nenabled=maybe\n");
        QStringList told;
        shown.preferences.setWarning([&told](const QString& text) { told << text; });
        QTRY_VERIFY_WITH_TIMEOUT(answersAt(5025), 5000);
        shown.withMenu([](QMenu& menu) {
            auto* scpi = menu.findChild<QAction*>(QStringLiteral("scpi"));
            QVERIFY(scpi);
            QCOMPARE(scpi->text(),
                     QStringLiteral("Accept SCPI (&instrument control, 127.0.0.1:5025)"));
            auto* rigctl = menu.findChild<QAction*>(QStringLiteral("remoteControl"));
            QVERIFY(rigctl);
            QCOMPARE(rigctl->text(), QStringLiteral("Accept &remote control (rigctld)"));
        });
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QStringLiteral("The remote control setting")),
                 qPrintable(told[0]));
    }

    void vxi11sAlternatingPortsAreRememberedFromTheMenu()
    {
        WindowWithServers shown("[vxi11]\nalternatePorts=true\n");
        shown.withMenu([](QMenu& menu) {
            auto* item = menu.findChild<QAction*>(QStringLiteral("vxi11AlternatePorts"));
            QVERIFY(item && item->isCheckable() && item->isChecked());
            item->trigger();
        });
        QCOMPARE(shown.remembered(QStringLiteral("vxi11/alternatePorts")), QStringLiteral("false"));
        shown.withMenu([](QMenu& menu) {
            auto* item = menu.findChild<QAction*>(QStringLiteral("vxi11AlternatePorts"));
            QVERIFY(item && !item->isChecked());
        });
    }
};

ORLEND_TEST_MAIN(WindowServersTest)
#include "tst_windowservers.moc"

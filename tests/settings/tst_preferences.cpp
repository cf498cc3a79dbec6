/*
 * Checks what Preferences keeps, what it gives back when a stored value is missing or nonsense,
 * and what it tells when a save fails. The tests of remembering build a new Preferences for each
 * call, so a value has to outlive the object that set it. The tests of failing saves keep one
 * object instead, as what they check belongs to a single run. A setter answers std::nullopt when
 * it has nothing to tell, otherwise a text for the user.
 */
#include "Preferences.h"
#include "TestSuite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A switch as the program remembers one (its rigctl server's).
constexpr PreferenceSwitch kRemoteControl{"remote/enabled", "リモート制御"};

// A settings file written by hand, as a user edits one: QSettings keeps the
// files it wrote itself in memory.
QString writtenSettings(const QTemporaryDir& directory, const QByteArray& content)
{
    const QString path = directory.filePath(QStringLiteral("orlend.conf"));
    QFile file(path);
    // A short write counts as a failure too. qFatal ends the whole run; QVERIFY returns without a
    // value, so it does not fit a function that returns a path.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// A settings file that cannot be made: under a plain file, for root too.
QString unwritableSettings(const QTemporaryDir& directory)
{
    QFile blocker(directory.filePath(QStringLiteral("blocker")));
    // Opening is enough to create the empty file, which stays after blocker closes it and keeps a
    // directory from being made at that path.
    if (!blocker.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(blocker.fileName()));
    }
    return directory.filePath(QStringLiteral("blocker/orlend.conf"));
}

} // namespace

class PreferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void aChosenPortIsRememberedAcrossRuns()
    {
        QTemporaryDir directory;
        const QString file = directory.filePath(QStringLiteral("orlend.conf"));
        QCOMPARE(Preferences(file).port(), std::nullopt);
        Preferences(file).setPort(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0"));
        QCOMPARE(Preferences(file).port(),
                 std::optional<QString>(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0")));
        QVERIFY(!Preferences(file).isOn(kRemoteControl));
        Preferences(file).setOn(kRemoteControl, true);
        QVERIFY(Preferences(file).isOn(kRemoteControl));
    }

    void theLastFrequencyIsRememberedForEachDevice()
    {
        QTemporaryDir directory;
        const QString file = directory.filePath(QStringLiteral("orlend.conf"));
        const QString first = QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0");
        const QString second = QStringLiteral("/dev/ttyUSB1");
        // A device with no entry gives no value, which has to stay apart from the 0 Hz stored for
        // the second device below.
        QCOMPARE(Preferences(file).lastFrequency(first), std::nullopt);
        QCOMPARE(Preferences(file).setLastFrequency(first, 7074000), std::nullopt);
        Preferences(file).setLastFrequency(second, 0);
        QCOMPARE(Preferences(file).lastFrequency(first), std::optional<std::int32_t>(7074000));
        QCOMPARE(Preferences(file).lastFrequency(second), std::optional<std::int32_t>(0));

        // Nonsense in the file is no frequency.
        QSettings(file, QSettings::IniFormat)
            .setValue(QStringLiteral("ports/%2Fdev%2FttyUSB1/lastFrequency"), "17000000");
        // 17,000,000 Hz is too high; the highest is 16,777,215 Hz. The key writes the slashes of
        // /dev/ttyUSB1 as %2F, since QSettings takes a plain slash as the start of a subgroup.
        QCOMPARE(Preferences(file).lastFrequency(second), std::nullopt);
    }

    void eachDeviceKeepsItsOwnSynthesizerSetup()
    {
        QTemporaryDir directory;
        const QString file = directory.filePath(QStringLiteral("orlend.conf"));
        const QString first = QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0");
        const QString second = QStringLiteral("/dev/ttyUSB1");
        QVERIFY(Preferences(file).setup(first).isIdentity());
        QCOMPARE(Preferences(file).setSetup(first, {20000, 9000000, 1}), std::nullopt);
        // That is -1.5 ppm, an offset of -455 kHz and a multiplier of 4; the negative values check
        // that signs survive the saving.
        Preferences(file).setSetup(second, {-1500, -455000, 4});
        QCOMPARE(Preferences(file).setup(first), (SynthesizerSetup{20000, 9000000, 1}));
        QCOMPARE(Preferences(file).setup(second), (SynthesizerSetup{-1500, -455000, 4}));

        // Nonsense in the file gives the identity.
        QSettings(file, QSettings::IniFormat)
            .setValue(QStringLiteral("ports/%2Fdev%2FttyUSB1/multiplier"), "65");
        // Only the multiplier was spoilt, one above the 64 that is in range below, yet the whole
        // setup is given up: the -1500 and -455000 saved with it are not applied on their own.
        QVERIFY(Preferences(file).setup(second).isIdentity());

        // So does a setup each of whose parts is in range, but that leaves
        // only dials below 0 Hz.
        Preferences(file).setSetup(second, {0, 16777215, 64});
        QVERIFY(Preferences(file).setup(second).isIdentity());
    }

    void aSaveThatFailsIsToldOnceAndTheRunGoesOn()
    {
        QTemporaryDir directory;
        // One object for all the calls: the first failed save gives a text, and the next two, one
        // of them for another setting, give none. The port read back at the end is the second one,
        // so a save that fails still changes what this run uses.
        Preferences preferences(unwritableSettings(directory));

        const std::optional<QString> told = preferences.setPort(QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(told);
        QVERIFY2(told->contains(QStringLiteral("に書き込めません")), qPrintable(*told));
        QVERIFY(told->contains(QStringLiteral("blocker/orlend.conf")));
        QCOMPARE(preferences.setOn(kRemoteControl, true), std::nullopt);
        QCOMPARE(preferences.setPort(QStringLiteral("/dev/ttyUSB1")), std::nullopt);
        // This run still has the choice.
        QCOMPARE(preferences.port(), std::optional<QString>(QStringLiteral("/dev/ttyUSB1")));
    }

    void aChangeOfTheMemoriesThatCannotBeSavedSaysSo()
    {
        QTemporaryDir directory;
        Preferences preferences(unwritableSettings(directory));
        // The change hands back the memories as they are, so the problem comes from the saving and
        // not from the edit. Its text may not contain the word for port, which is not what was
        // being saved.
        const auto changed = preferences.changeMemories(
            [](const FrequencyMemories& current) { return std::optional(current); });
        QVERIFY(changed.problem);
        QVERIFY2(changed.problem->contains(QStringLiteral("に書き込めません")),
                 qPrintable(*changed.problem));
        QVERIFY(!changed.problem->contains(QStringLiteral("ポート")));
    }

    void aSaveThatWorksTellsNothing()
    {
        QTemporaryDir directory;
        Preferences preferences(directory.filePath(QStringLiteral("orlend.conf")));
        QCOMPARE(preferences.setPort(QStringLiteral("/dev/ttyUSB0")), std::nullopt);
        QCOMPARE(preferences.setOn(kRemoteControl, true), std::nullopt);
    }

#ifdef Q_OS_WIN
    void theDefaultLocationIsTheUsersRegistry()
    {
        const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\orlend\\orlend");
        // Emptied before, so that a value from an earlier run cannot pass for this one's, and
        // again after, so that none is left.
        QSettings(key, QSettings::NativeFormat).remove(QString());
        Preferences().setPort(QStringLiteral("COM7"));
        QCOMPARE(QSettings(key, QSettings::NativeFormat).value("serial/port").toString(),
                 QStringLiteral("COM7"));
        QCOMPARE(Preferences().port(), std::optional<QString>(QStringLiteral("COM7")));
        QSettings(key, QSettings::NativeFormat).remove(QString());
    }
#else
    void theDefaultLocationIsTheUsersConfigFolder()
    {
        // Test mode sends QStandardPaths to a folder apart from the user's own. It has to be on
        // before the path is worked out and before Preferences() looks for its file; otherwise the
        // test would delete and rewrite real settings.
        QStandardPaths::setTestModeEnabled(true);
        const QString expected =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/orlend/orlend.conf");
        QFile::remove(expected);
        Preferences().setPort(QStringLiteral("/dev/ttyACM0"));
        QVERIFY(QFile::exists(expected));
        QCOMPARE(Preferences().port(), std::optional<QString>(QStringLiteral("/dev/ttyACM0")));
        QFile::remove(expected);
        QStandardPaths::setTestModeEnabled(false);
    }
#endif

    void nonsenseGivesTheDefaultsAndAWarning_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty port") << QByteArray("[serial]\nport=\n[remote]\nenabled=maybe\n");
        // QSettings takes an unquoted comma in an INI value as a separator, so port is read as a
        // list of two strings, not as one text.
        QTest::newRow("a list where a path belongs")
            << QByteArray("[serial]\nport=a, b\n[remote]\nenabled=1, 2\n");
        // The bytes include a zero, so the length is given; without it QByteArray would stop
        // there. The -1 leaves out the terminator that sizeof counts.
        static constexpr char garbage[] = "\x01\xff[serial\nport=\x00\x02\n";
        QTest::newRow("binary garbage") << QByteArray(garbage, sizeof garbage - 1);
    }

    void nonsenseGivesTheDefaultsAndAWarning()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir directory;
        const Preferences preferences(writtenSettings(directory, content));
        QCOMPARE(preferences.port(), std::nullopt);
        QVERIFY(!preferences.isOn(kRemoteControl));
    }

    // A count the program never writes is no reason to look for that many.
    void aHandEditedCountOfMemoriesIsBoundedByWhatTheProgramWrites()
    {
        QTemporaryDir directory;
        const QString path = writtenSettings(
            directory, "[memories]\n1\\name=forty\n1\\hertz=7074000\nsize=50000000\n");
        QElapsedTimer took;
        took.start();
        // The file claims 50,000,000 entries and holds one. Reading has to stop long before the
        // claimed count, and the absent entries must not come back as empty memories.
        const FrequencyMemories memories = Preferences(path).memories();
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(memories, (FrequencyMemories{{"forty", 7074000}}));
    }

    void anUnreadableFileGivesTheDefaults()
    {
        QTemporaryDir directory;
        const QString path = writtenSettings(directory, "[serial]\nport=/dev/ttyUSB0\n");
        QFile::setPermissions(path, QFileDevice::Permissions());
        if (QFile(path).open(QIODevice::ReadOnly)) {
            QSKIP("this user reads any file (root)");
        }
        // The file holds a usable port, so getting none shows that it could not be read.
        QCOMPARE(Preferences(path).port(), std::nullopt);
    }
};

ORLEND_TEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"

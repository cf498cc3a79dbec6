// What is on the window's port as its menu chooses it: the entry of what is
// in use checked (a model named counts as its family), another chosen
// remembered for the port and told to the run, which starts again on it;
// the one in use chosen again changes nothing.
#include "FormWindow.h"
#include "Preferences.h"
#include "TestSuite.h"
#include "WindowGenerators.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// Lets a QVariant hold a LineChoice, which value<LineChoice>() needs to take it back out of the
// recorded signal.
Q_DECLARE_METATYPE(LineChoice)

namespace {

struct WindowWithGenerators
{
    explicit WindowWithGenerators(const LineChoice& inUse)
        : generators(*window.form, preferences, inUse)
    {
    }

    void withMenu(const std::function<void(QMenu&)>& look) { window.withMenu(look); }
    // Opens the menu and reads it, so it sees what a user would. A QVERIFY that fails returns from
    // the lambda only: the test is marked failed, and the list comes back short.
    QStringList checked()
    {
        QStringList names;
        withMenu([&names](QMenu& menu) {
            for (const char* name :
                 {"mnuGeneratorDds", "mnuGeneratorFeelTech", "mnuGeneratorJds6600"}) {
                auto* item = menu.findChild<QAction*>(QLatin1String(name));
                QVERIFY(item);
                if (item->isChecked()) {
                    names << QLatin1String(name);
                }
            }
        });
        return names;
    }
    void choose(const char* name)
    {
        withMenu([name](QMenu& menu) {
            auto* item = menu.findChild<QAction*>(QLatin1String(name));
            QVERIFY(item);
            item->trigger();
        });
    }

    // Members are built in this order and each needs those above: the path needs the directory,
    // the preferences the path, the generators the window and preferences, the spy the generators.
    // Destruction runs backwards, so the directory goes last.
    QTemporaryDir home;
    QString settingsPath = home.filePath(QStringLiteral("orlend.conf"));
    Window window;
    Preferences preferences{settingsPath};
    WindowGenerators generators;
    QSignalSpy chosen{&generators, &WindowGenerators::chosen};
};

} // namespace

class WindowGeneratorsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any test makes a QSignalSpy, which can record only argument types the
    // meta-object system knows.
    void initTestCase() { qRegisterMetaType<LineChoice>(); }

    void theOneInUseIsCheckedAndAnotherIsRememberedForThePort()
    {
        WindowWithGenerators run{DdsChoice{}};
        QCOMPARE(run.checked(), QStringList{QStringLiteral("mnuGeneratorDds")});
        run.choose("mnuGeneratorFeelTech");
        QCOMPARE(run.chosen.size(), 1);
        QCOMPARE(lineChoiceText(run.chosen.last().at(0).value<LineChoice>()), "feeltech");
        // Read from the file through a QSettings of its own, to prove the choice was written. The
        // device's slashes are escaped as %2F because a plain slash separates groups in a key.
        QCOMPARE(QSettings(run.settingsPath, QSettings::IniFormat)
                     .value(QStringLiteral("ports/%2Fdev%2FttyS0/generator"))
                     .toString(),
                 QStringLiteral("feeltech"));
        QCOMPARE(lineChoiceText(run.preferences.generator(QStringLiteral("/dev/ttyS0"))),
                 "feeltech");
    }

    void aModelNamedCountsAsItsFamilyAndChoosingItAgainChangesNothing()
    {
        // std::get throws if the text is not read as a choice, which ends the test there.
        const auto named = std::get<LineChoice>(readLineChoice("jds6600:psg9080"));
        WindowWithGenerators run{named};
        QCOMPARE(run.checked(), QStringList{QStringLiteral("mnuGeneratorJds6600")});
        run.choose("mnuGeneratorJds6600");
        // No signal, the same check mark, and below no key in the file: the model in use is not
        // replaced by its bare family.
        QCOMPARE(run.chosen.size(), 0);
        QCOMPARE(run.checked(), QStringList{QStringLiteral("mnuGeneratorJds6600")});
        QVERIFY(!QSettings(run.settingsPath, QSettings::IniFormat)
                     .contains(QStringLiteral("ports/%2Fdev%2FttyS0/generator")));
    }
};

ORLEND_TEST_MAIN(WindowGeneratorsTest)
#include "tst_windowgenerators.moc"

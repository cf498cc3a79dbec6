/*
 * Drives the window's memory menu, the memory dialog and the sweep dialog by clicks and typed
 * text, and checks the signals, fields and port output that follow. Menus and modal dialogs run
 * event loops of their own and hold up the code that opened them, so the helpers set a timer first
 * and act from inside that loop. A test must therefore arm its answer before the click or menu
 * pick that needs it. The sweep tests take the sweep from the window's own line, so the dialog and
 * the window compete for one port. The expected texts are Japanese.
 */
#include "FormWindow.h"
#include "FrequencySweep.h"
#include "JapaneseFont.h"
#include "MemoryDialog.h"
#include "SweepDialog.h"
#include "TestSuite.h"

#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Acts on the next modal dialog of type Dialog once it is up (a menu or
// another dialog may come first), waiting generously for a busy machine.
template <typename Dialog> void whenUp(std::function<void(Dialog*)> act, int triesLeft = 3000)
{
    // Each try waits 10 ms and arms the next with one fewer left, so 3000 tries give at least 30
    // seconds. The action is captured by copy because the caller has long returned when it runs.
    QTimer::singleShot(10, [act, triesLeft] {
        // The cast gives null both when no modal dialog is up and when it is of another type, so
        // either way the wait goes on.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // A failed check leaves only this function, not the test that armed it; the failure is
            // still recorded.
            QVERIFY2(triesLeft > 0, "no dialog came up");
            whenUp<Dialog>(act, triesLeft - 1);
            return;
        }
        act(dialog);
    });
}

// Only arms the answer and returns at once; call it before the step that opens the input dialog.
void answerNextInput(const QString& text)
{
    whenUp<QInputDialog>([text](QInputDialog* dialog) {
        dialog->setTextValue(text);
        dialog->accept();
    });
}

// Picks the menu's item at path (submenu titles, then the item's text
// start), once the window's menu is up.
void pickFromMenu(Window& window, QStringList path)
{
    // Fires once sendEvent below has brought the menu up and its loop is running. The path is
    // copied into the function.
    QTimer::singleShot(0, [path] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QMenu* top = menu;
        // For a memory, the first step finds the submenu and moves down into it, and the second
        // finds the item and triggers it. If several items start with the same text, the last one
        // wins.
        for (const QString& step : path) {
            QAction* found = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(step)) {
                    found = action;
                }
            }
            QVERIFY2(found, qPrintable(step));
            if (found->menu()) {
                menu = found->menu();
            } else {
                found->trigger();
            }
        }
        // The outermost menu is closed whichever submenu the path ended in, so that its loop ends
        // and sendEvent returns.
        top->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            window.form->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.form.get(), &event);
}

} // namespace

class MemoriesAndSweepsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useJapaneseGothic(); }

    void aMemoryIsStoredAndRecalledFromTheMenu()
    {
        Window window;
        QSignalSpy changed(window.form.get(), &Form31::memoriesChanged);
        window.type("txtMHz", "7");
        window.type("txtKHz", "074");
        answerNextInput(QStringLiteral("FT8 & friends"));
        pickFromMenu(window, {"メモリー", "今の周波数を記憶"});
        QCOMPARE(changed.size(), 1);
        // The signal carries the memories before the change and then after it: first none, then
        // the one just stored.
        QCOMPARE(changed.last().at(0).value<FrequencyMemories>(), FrequencyMemories{});
        const auto kept = changed.last().at(1).value<FrequencyMemories>();
        // 7 in the MHz field and 074 in the kHz field make 7,074,000 Hz; the hertz field was left
        // alone.
        QCOMPARE(kept, (FrequencyMemories{{"FT8 & friends", 7'074'000}}));

        window.type("txtMHz", "1");
        QSignalSpy tuned(window.form.get(), &Form31::tuned);
        // A single & in a menu text marks a shortcut key, so the menu shows the stored name with
        // its & doubled.
        pickFromMenu(window, {"メモリー", "FT8 && friends"});
        QCOMPARE(window.fieldTexts(), (QStringList{"7", "074", "000"}));
        QCOMPARE(window.bar("hsbKHz")->value(), 74);
        QVERIFY(tuned.isEmpty()); // waits for Set
        QVERIFY(window.port->output().empty());

        window.form->setLiveTuning(true);
        window.type("txtMHz", "1");
        pickFromMenu(window, {"メモリー", "FT8 && friends"});
        // One signal in all, and it carries the recalled frequency, so typing the 1 just before
        // sent none even with live tuning on.
        QCOMPARE(tuned.size(), 1);
        QCOMPARE(tuned.last().at(0).value<std::int32_t>(), 7'074'000);
    }

    void theMemoryDialogRenamesAndDeletes()
    {
        MemoryDialog dialog({{"a", 1000}, {"b", 2000}});
        QSignalSpy changed(&dialog, &MemoryDialog::memoriesChanged);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("memoryList"));
        list->setCurrentRow(0);
        answerNextInput(QStringLiteral("b")); // taken: refused, with a box
        // Both answers are armed before the click. This one keeps waiting while the input dialog
        // is up, since that is not a message box, and accepts the refusal that follows.
        whenUp<QMessageBox>([](QMessageBox* box) { box->accept(); });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("rename")), Qt::LeftButton);
        QCOMPARE(changed.size(), 0);
        answerNextInput(QStringLiteral("四十メートル"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("rename")), Qt::LeftButton);
        QCOMPARE(dialog.memories(), (FrequencyMemories{{"四十メートル", 1000}, {"b", 2000}}));
        list->setCurrentRow(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("remove")), Qt::LeftButton);
        QCOMPARE(dialog.memories(), (FrequencyMemories{{"四十メートル", 1000}}));
        // One for the rename that was taken and one for the removal; the refused rename adds none.
        QCOMPARE(changed.size(), 2);
    }

    void aSweepFromTheDialogRunsUntilASetEndsIt()
    {
        Window window;
        FrequencySweep& sweep = window.line.sweep();
        SweepDialog dialog(sweep, [] { return std::string("/dev/ttyUSB0"); });
        // From 1M to 1.1M by 1k is 100 steps, about half a second at 5ms each, which leaves time
        // to break in before the sweep ends by itself.
        const QList<std::pair<const char*, const char*>> entries = {
            {"start", "1M"}, {"stop", "1.1M"}, {"step", "1k"}, {"dwell", "5ms"}};
        for (const auto& [name, text] : entries) {
            dialog.findChild<QLineEdit*>(QString::fromLatin1(name))
                ->setText(QString::fromUtf8(text));
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("startSweep")),
                          Qt::LeftButton);
        QVERIFY(sweep.isRunning());
        QTRY_VERIFY(dialog.findChild<QProgressBar*>(QStringLiteral("progress"))->value() >= 3);
        // The prefix fits 1,000,000 to 1,009,000 Hz, the first ten frequencies of this sweep.
        QTRY_VERIFY(window.status().startsWith(QStringLiteral("1,00")));

        window.type("txtMHz", "7");
        window.pressSet();
        QTRY_VERIFY(!sweep.isRunning());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("state"))->text(),
                 QStringLiteral("ほかから周波数が設定されたので、止めました。"));
        QTRY_COMPARE(window.line.action().lastSent(), 7'000'000);
        // 30 ms is six dwells of 5 ms, so a sweep still stepping would have replaced the 7 MHz by
        // now.
        QTest::qWait(30);
        QCOMPARE(window.line.action().lastSent(), 7'000'000); // and nothing after
    }

    void aSweepPastTheRangeIsRefusedInTheDialog()
    {
        Window window;
        FrequencySweep& sweep = window.line.sweep();
        SweepDialog dialog(sweep, [] { return std::string("/dev/ttyUSB0"); });
        // Only the stop is changed; the other fields keep what the dialog put in them.
        dialog.findChild<QLineEdit*>(QStringLiteral("stop"))->setText(QStringLiteral("17M"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("startSweep")),
                          Qt::LeftButton);
        // Checked without waiting: the refusal is settled within the click, before anything is
        // sent, and the state label must say something about it.
        QVERIFY(!sweep.isRunning());
        QVERIFY(window.port->output().empty());
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("state"))->text().isEmpty());
    }
};

ORLEND_TEST_MAIN(MemoriesAndSweepsTest)
#include "tst_memoriesandsweeps.moc"

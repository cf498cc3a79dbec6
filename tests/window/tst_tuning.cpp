/*
 * Tests the ways to change the frequency in the window: wheel, arrow keys, bars and Return, with
 * live tuning on and off. The wheel and arrow tests pick one digit by pointer or cursor position,
 * and the expected result treats the MHz, kHz and Hz fields as one number, with carry, borrow and
 * limits at 0 and 16,777,215 Hz. A spy on the form's tuned signal tells whether a change was sent
 * at once. Menu and dialog steps are queued as timers before the context menu event, since sending
 * that event blocks until the menu closes.
 */
#include "FormWindow.h"
#include "JapaneseFont.h"
#include "SetOutcomeText.h"
#include "TestSuite.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The middle of a field's character, found through Qt's own hit test: the
// cursor position under the pointer moves past a character at its middle.
QPoint middleOf(QLineEdit* box, int index)
{
    const int y = box->height() / 2;
    // Goes pixel by pixel from the left and takes the first x where the cursor would land after
    // the character; index 0 therefore ends at the first x whose cursor position is 1.
    for (int x = 0; x < box->width(); ++x) {
        if (box->cursorPositionAt(QPoint(x, y)) > index) {
            return {x, y};
        }
    }
    // Ends the whole test program, as no point could be returned; reached when the text is too
    // short or the field too narrow.
    qFatal("no character %d in the field", index);
}

// Sends a single event however many notches it stands for. Qt counts 120 units of angle to a
// notch, and negative notches turn the wheel down.
void wheel(QLineEdit* box, QPoint at, int notches)
{
    QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &event);
}

} // namespace

class TuningTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useJapaneseGothic(); }

    void aWheelNotchStepsTheDigitUnderThePointer_data()
    {
        QTest::addColumn<bool>("live");
        QTest::newRow("live tuning on: sent at once") << true;
        QTest::newRow("live tuning off: waits for Set") << false;
    }

    void aWheelNotchStepsTheDigitUnderThePointer()
    {
        QFETCH(bool, live);
        Window window;
        window.form->setLiveTuning(live);
        window.form->show();
        // The field must be laid out on screen before middleOf can hit-test its characters.
        QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
        window.type("txtMHz", "10");
        // Created after the typing, so only the wheel's own signals are counted.
        QSignalSpy tuned(window.form.get(), &Form31::tuned);

        QLineEdit* hertz = window.field("txtHz");
        wheel(hertz, middleOf(hertz, 0), 1); // the hundreds digit
        QCOMPARE(window.fieldTexts(), (QStringList{"10", "000", "100"}));
        QCOMPARE(window.bar("hsbHz")->value(), 100);
        QCOMPARE(window.bar("hsbMHz")->value(), 10);
        QCOMPARE(tuned.size(), live ? 1 : 0);
        if (live) {
            QCOMPARE(tuned.at(0).at(0).value<std::int32_t>(), 10'000'100);
        }
        // Down two notches over the units digit borrows from the kHz.
        wheel(hertz, middleOf(hertz, 2), -101);
        // The event carries 101 notches down on the units digit: 10,000,100 - 101 = 9,999,999,
        // borrowing through both the kHz and the MHz field.
        QCOMPARE(window.fieldTexts(), (QStringList{"9", "999", "999"}));
    }

    // Each row gives the field that gets the key, the three texts before, the cursor position in
    // that field, the key, and the three texts after.
    void upAndDownStepTheDigitLeftOfTheCursor_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");

        const QStringList at7074999{"7", "074", "999"};
        // Cursor 3 stands behind the last digit, so the step is 1 Hz: 7,074,999 + 1 = 7,075,000.
        QTest::newRow("999 Hz and one more carries a kHz")
            << "txtHz" << at7074999 << 3 << int(Qt::Key_Up) << QStringList{"7", "075", "000"};
        QTest::newRow("000 Hz and one less borrows a kHz")
            << "txtHz" << QStringList{"7", "075", "000"} << 3 << int(Qt::Key_Down) << at7074999;
        // Cursor 1 has the hundreds digit on its left, so the step is 100 kHz and 074 becomes 174.
        QTest::newRow("the hundreds of kHz")
            << "txtKHz" << at7074999 << 1 << int(Qt::Key_Up) << QStringList{"7", "174", "999"};
        QTest::newRow("no digit left of the cursor")
            << "txtKHz" << at7074999 << 0 << int(Qt::Key_Up) << at7074999;
        // One MHz more would be 17,000,000, past the top, so the result is the limit itself and
        // the lower fields fill up to 777 and 215.
        QTest::newRow("stops at the top of the range")
            << "txtMHz" << QStringList{"16", "000", "000"} << 2 << int(Qt::Key_Up)
            << QStringList{"16", "777", "215"};
        // 500 Hz less 1 kHz would be negative; the result is zero in all fields, and the 500 Hz go
        // too.
        QTest::newRow("stops at zero") << "txtKHz" << QStringList{"0", "000", "500"} << 3
                                       << int(Qt::Key_Down) << QStringList{"0", "000", "000"};
        // Left of cursor 4 in "7.074" is the 7 in the hundredths place, a step of 0.01 MHz: 7.074
        // + 0.010 = 7.084, which is then spread over the MHz and kHz fields.
        QTest::newRow("a typed fraction steps by its place")
            << "txtMHz" << QStringList{"7.074", "000", "000"} << 4 << int(Qt::Key_Up)
            << QStringList{"7", "084", "000"};
    }

    void upAndDownStepTheDigitLeftOfTheCursor()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, before);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        Window window;
        const char* names[] = {"txtMHz", "txtKHz", "txtHz"};
        for (int i = 0; i < 3; ++i) {
            window.field(names[i])->setText(before.at(i));
        }
        QLineEdit* box = window.field(field.toUtf8().constData());
        // Must follow setText, which puts the cursor at the end.
        box->setCursorPosition(cursor);
        // Measured from the end because the text may change its length: "7.074" with the cursor at
        // 4 is 1 from the end, and in the resulting "7" that is position 0.
        const int fromTheEnd = box->text().size() - cursor;
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        QCOMPARE(window.fieldTexts(), after);
        // Leaves out the row where no digit is chosen and nothing changes.
        if (after != before) {
            QCOMPARE(box->text().size() - box->cursorPosition(), fromTheEnd);
        }
    }

    void liveTuningSendsBarMovesAndReturn()
    {
        Window window;
        window.form->setLiveTuning(true);
        window.type("txtMHz", "7");
        QSignalSpy tuned(window.form.get(), &Form31::tuned);
        window.drag("hsbKHz", 74);
        window.release("hsbKHz");
        // A drag and its release may send more than once, so only the last value is checked.
        QVERIFY(!tuned.isEmpty());
        QCOMPARE(tuned.last().at(0).value<std::int32_t>(), 7'074'000);
        tuned.clear();
        window.type("txtHz", "5");
        QTest::keyClick(window.field("txtHz"), Qt::Key_Return);
        QCOMPARE(tuned.size(), 1);
        // The 7 MHz and the bar's 74 kHz still stand, and the typed 5 counts as 5 Hz.
        QCOMPARE(tuned.last().at(0).value<std::int32_t>(), 7'074'005);

        // The same gestures again with live tuning off, where neither the bar nor Return may send.
        window.form->setLiveTuning(false);
        tuned.clear();
        window.drag("hsbKHz", 75);
        window.release("hsbKHz");
        QTest::keyClick(window.field("txtHz"), Qt::Key_Return);
        QVERIFY(tuned.isEmpty());
    }

    void theMenuTurnsLiveTuningOnAndSaysSo()
    {
        Window window;
        QSignalSpy toggled(window.form.get(), &Form31::liveTuningToggled);
        QTimer::singleShot(0, [&window] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            auto* live = menu->findChild<QAction*>(QStringLiteral("liveTuning"));
            // Also pins down that live tuning starts switched off in a new window.
            QVERIFY(live && live->isCheckable() && !live->isChecked());
            live->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                window.form->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(window.form.get(), &event);
        QCOMPARE(toggled.size(), 1);
        QVERIFY(window.form->liveTuning());
    }

    // Turning the dial past what such a setup allows could not be bounded:
    // the dialog keeps it from being taken.
    void aSetupThatLeavesNoDialIsRefusedAndTheWheelStaysInRange()
    {
        Window window;
        window.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
        QSignalSpy chosen(window.form.get(), &Form31::setupChosen);
        QString problem;
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            auto* setup = menu->findChild<QAction*>(QStringLiteral("synthesizerSetup"));
            QVERIFY(setup);
            // Queued before the setup action is triggered, because trigger() blocks in the modal
            // dialog; this inner timer then fires in the dialog's event loop.
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                auto* offset = dialog->findChild<QLineEdit*>(QStringLiteral("offset"));
                // An offset as large as the top of the window's range, together with a multiplier
                // of 64, is the setup that leaves nothing to dial.
                offset->setText(QStringLiteral("16.777215M"));
                dialog->findChild<QSpinBox*>(QStringLiteral("multiplier"))->setValue(64);
                QTest::keyClick(dialog, Qt::Key_Return);
                // Read straight after Return: an accepted setup would have closed the dialog.
                stillOpen = dialog->isVisible();
                problem = dialog->findChild<QLabel*>(QStringLiteral("problem"))->text();
                // Without Escape the refused dialog would stay open, and neither trigger() nor the
                // sendEvent below would return.
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            setup->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                window.form->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(window.form.get(), &event);

        QVERIFY(stillOpen);
        QCOMPARE(problem, QString::fromStdString(SetOutcomeText::noSettableDial()));
        QVERIFY(chosen.isEmpty());
        window.bar("hsbMHz")->setValue(16);
        QLineEdit* megahertz = window.field("txtMHz");
        // Three steps of 10 MHz up from 16 would be 46 MHz, so the result stops at 16,777,215.
        wheel(megahertz, middleOf(megahertz, 0), 3); // tens of megahertz
        QCOMPARE(window.fieldTexts(), (QStringList{"16", "777", "215"}));
        // 30 MHz down from there would be negative, so it stops at zero.
        wheel(megahertz, middleOf(megahertz, 0), -3);
        QCOMPARE(window.fieldTexts(), (QStringList{"0", "000", "000"}));
    }
};

ORLEND_TEST_MAIN(TuningTest)
#include "tst_tuning.moc"

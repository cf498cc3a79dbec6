// What a keyboard user, a paste and the window's menu do to the window.
#include "FormWindow.h"
#include "JapaneseFont.h"
#include "QtTranslations.h"
#include "TestSuite.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

namespace {

// Runs action on the popup menu once it is open, then closes it.
void onPopup(std::function<void(QMenu*)> action)
{
    // Call onPopup before the event that opens the menu. The timer then fires inside the menu's
    // own event loop, and closing the menu lets the test body go on.
    QTimer::singleShot(0, [action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        action(menu);
        menu->close();
    });
}

// Matches by the start of the text, so a description after a device name doesn't matter. Takes the
// first match and returns null if there is none.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(text)) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

class WindowInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useJapaneseGothic(); }

    // Each row gives the key, the bar's starting value and the text expected in the kHz field. Up
    // and Page Up lower the value, Down and Page Down raise it.
    void keysMoveAFocusedBarAsOnThePlatformTheProgramComesFrom_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("field");

        QTest::newRow("Left: one step down") << int(Qt::Key_Left) << 500 << "499";
        QTest::newRow("Up: one step down") << int(Qt::Key_Up) << 500 << "499";
        QTest::newRow("Right: one step up") << int(Qt::Key_Right) << 500 << "501";
        QTest::newRow("Down: one step up") << int(Qt::Key_Down) << 500 << "501";
        // The large step is 100, so 500 becomes 400.
        QTest::newRow("Page Up: a large step down") << int(Qt::Key_PageUp) << 500 << "400";
        QTest::newRow("Page Down: a large step up") << int(Qt::Key_PageDown) << 500 << "600";
        QTest::newRow("Home: the lowest") << int(Qt::Key_Home) << 500 << "000";
        QTest::newRow("End: the highest") << int(Qt::Key_End) << 500 << "999";
        // The bar is already at 0 and its value doesn't change, so the field is not rewritten and
        // keeps the marker text.
        QTest::newRow("Left at the lowest moves nothing") << int(Qt::Key_Left) << 0 << "typed";
    }

    void keysMoveAFocusedBarAsOnThePlatformTheProgramComesFrom()
    {
        QFETCH(int, key);
        QFETCH(int, start);
        QFETCH(QString, field);

        Window window;
        QScrollBar* bar = window.bar("hsbKHz");
        bar->setValue(start);
        // Set after the bar's value, since a bar move writes the field. The marker shows whether
        // the key caused a new write.
        window.field("txtKHz")->setText(QStringLiteral("typed"));
        QTest::keyClick(bar, static_cast<Qt::Key>(key));
        QCOMPARE(window.field("txtKHz")->text(), field);
    }

    void returnAndEnterPressAFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Qt reports the keypad's Enter as a key of its own with the keypad modifier, so it needs
        // a row beside Return.
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void returnAndEnterPressAFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);

        Window window;
        window.field("txtMHz")->setText(QStringLiteral("10"));
        QTest::keyClick(window.find<QPushButton>("Command1"), static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        // A single press gives eight output calls; a key that pressed the button twice would give
        // more.
        QCOMPARE(window.port->outputCalls().size(), 8u);
        QCOMPARE(window.status(), QStringLiteral("10,000,000Hzを出力中"));
    }

    // The counterpart with live tuning at its default, off: here Return in a field must not act as
    // the Set button.
    void returnInAFieldSendsNothing()
    {
        Window window;
        QTest::keyClick(window.field("txtMHz"), Qt::Key_Return);
        QVERIFY(window.port->outputCalls().empty());
    }

    void aFocusedBarShowsItsFocusInEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        // The rows come from the styles this Qt installation offers, so their number differs
        // between machines.
        for (const QString& style : QStyleFactory::keys()) {
            QTest::newRow(qPrintable(style)) << style;
        }
    }

    void aFocusedBarShowsItsFocusInEveryStyle()
    {
        QFETCH(QString, style);

        // A widget does not take ownership of a style set on it. Declared before the window, the
        // style is destroyed after the bar that uses it.
        std::unique_ptr<QStyle> theStyle(QStyleFactory::create(style));
        Window window;
        QScrollBar* bar = window.bar("hsbHz");
        bar->setStyle(theStyle.get());
        window.form->show();
        // A widget only gets keyboard focus in the active window, so being exposed is not enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(window.form.get()));

        // Takes the focus elsewhere first, so that the first picture surely shows the bar without
        // it.
        window.field("txtMHz")->setFocus();
        QTRY_VERIFY(!bar->hasFocus());
        const QImage unfocused = bar->grab().toImage();
        // Given as Tab focus because some styles draw the focus mark only when the keyboard
        // brought the focus.
        bar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        QVERIFY(focused != unfocused);
    }

    void anOverlongPasteIsRefusedWholeAndSaidSo()
    {
        Window window;
        QLineEdit* field = window.field("txtHz");
        // Selected below, so a paste that was taken would replace this text; finding it unchanged
        // shows the refusal cut nothing and inserted nothing.
        field->setText(QStringLiteral("123"));
        field->selectAll();
        // 40,000 characters, above the 32,767 the message names.
        QApplication::clipboard()->setText(QString(40000, QLatin1Char('1')));
        field->paste();

        QCOMPARE(field->text(), QStringLiteral("123"));
        QCOMPARE(window.boxes.shown.size(), 1u);
        QVERIFY2(QString::fromStdString(window.boxes.shown[0].text).contains("32,767"),
                 window.boxes.shown[0].text.c_str());
        window.pressSet();
        // The value goes out as six half-bytes, lowest first: 123 is 7 * 16 + 11, so 0x0B, 0x07
        // and four zeros. The explicit length of 6 keeps those zeros, which would otherwise end
        // the string.
        QCOMPARE(window.port->output().substr(2), std::string("\x0B\x07\0\0\0\0", 6));
    }

    void aPasteThatFitsIsHeldWhole()
    {
        Window window;
        QLineEdit* field = window.field("txtHz");
        field->selectAll();
        // 32,766 zeros and a 7 make 32,767 characters, exactly the limit; the 7 at the end would
        // be missing if the text were cut.
        const QString longest = QString(32766, QLatin1Char('0')) + QLatin1Char('7');
        QApplication::clipboard()->setText(longest);
        field->paste();
        QCOMPARE(field->text(), longest);
        QVERIFY(window.boxes.shown.empty());
    }

    void thePortMenuListsThePortsAndSwitchesToTheOnePicked()
    {
        Window window;
        // A fixed list in place of the machine's real ports: one with a stable name and one
        // without, to show which name the menu uses for each.
        window.form->setPortLister([] {
            PortInfo usb;
            usb.device = "/dev/ttyUSB0";
            usb.description = "FT232R USB UART";
            usb.stableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0";
            PortInfo uart;
            uart.device = "/dev/ttyS0";
            uart.description = "serial";
            return std::vector<PortInfo>{usb, uart};
        });
        // Marks the port as open, so that switching has to close it first.
        window.port->open = true;
        QSignalSpy chosen(window.form.get(), &Form31::portChosen);
        QStringList listed;
        onPopup([&listed](QMenu* menu) {
            QMenu* ports = menu->findChild<QMenu*>(QStringLiteral("portMenu"));
            QVERIFY(ports);
            for (QAction* action : ports->actions()) {
                // The star marks the checked entry, which lets one list comparison cover texts,
                // order and the current port.
                listed << action->text() + (action->isChecked() ? QStringLiteral(" *") : "");
            }
            actionNamed(ports, QStringLiteral("/dev/serial/by-id/"))->trigger();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        // Sent to a label rather than the form, so this also covers opening the menu over a child
        // widget.
        QApplication::sendEvent(window.find<QLabel>("lblTitle2"), &event);

        // The USB port appears under its stable name, the other under its device path. The empty
        // text is the separator before the last entry.
        QCOMPARE(listed, (QStringList{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0  "
                                      "(FT232R USB UART)",
                                      "/dev/ttyS0  (serial) *", "", "その他(&O)…"}));
        const std::string device = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0";
        // The open port was closed first, then the device changed.
        QCOMPARE(std::vector<std::string>(window.portCalls->end() - 2, window.portCalls->end()),
                 (std::vector<std::string>{"PortOpen=false", "Device=" + device}));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toString(), QString::fromStdString(device));
        auto* button = window.find<QPushButton>("Command1");
        QCOMPARE(button->toolTip(), QStringLiteral("ポート: ") + QString::fromStdString(device));
        QVERIFY(button->accessibleDescription().contains(QString::fromStdString(device)));
    }

    void theMenuKeyOpensTheWindowsMenuFromAField()
    {
        // A fresh window for each key, so the second key can't profit from a menu the first one
        // opened.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
            Window window;
            // The port menu must be there even with no ports to list.
            window.form->setPortLister([] { return std::vector<PortInfo>{}; });
            window.form->show();
            QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
            window.field("txtKHz")->setFocus();
            bool portMenuShown = false;
            onPopup([&portMenuShown](QMenu* menu) {
                portMenuShown = menu->findChild<QMenu*>(QStringLiteral("portMenu")) != nullptr;
            });
            QTest::keySequence(window.field("txtKHz"), keys);
            QTRY_VERIFY(portMenuShown);
        }
    }

    void qtsOwnTextsAreJapaneseFromTheFirstInputOn()
    {
        Window window;
        installQtJapaneseTranslationsAtFirstInput(*QCoreApplication::instance());
        // Builds a new menu on each call, because Qt translates the standard entries when it
        // creates them; a menu kept from before would still show the old texts.
        const auto menuTexts = [&window] {
            std::unique_ptr<QMenu> menu(window.field("txtMHz")->createStandardContextMenu());
            QStringList texts;
            for (QAction* action : menu->actions()) {
                texts << action->text();
            }
            return texts.join(' ');
        };
        window.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
        // Lets the events left from showing the window run first, so the next check proves that
        // showing alone does not load the translations.
        QCoreApplication::processEvents();
        QVERIFY2(!menuTexts().contains("貼り付け"), "loaded before any input");
        // The first click is input enough: what it opens is Japanese.
        QTest::mouseClick(window.field("txtMHz"), Qt::LeftButton);
        // No events are processed between the click and this check, so the translations must be in
        // place by the time the click has been delivered.
        QVERIFY2(menuTexts().contains("貼り付け"), qPrintable(menuTexts()));
    }
};

ORLEND_TEST_MAIN(WindowInputTest)
#include "tst_windowinput.moc"

/*
 * Drives the window through its own controls and checks what comes out: geometry and type, the
 * text in the fields, the bytes on a fake serial port, the status line and the recorded message
 * boxes. Each test builds a fresh Window, so it starts from the state at load with the port
 * closed. The typeface is settled once before the first test, because the measurements of text
 * depend on it. Effects that wait for the line or for a timer are polled with QTRY macros; the
 * rest are compared at once.
 */
#include "FakeSerialPort.h"
#include "Form31.h"
#include "FormWindow.h"
#include "JapaneseFont.h"
#include "RecordingMessageBoxes.h"
#include "TestSuite.h"
#include "Twips.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

namespace {

// What the fake port records when a window has merely been built. The order counts, and an opening
// among the calls would fail the comparison.
const std::vector<std::string> kLoadCalls = {"CommPort=1", "Settings=9600,n,8,1", "RThreshold=1",
                                             "SThreshold=1"};

} // namespace

// Lets a QVariant carry the type, which is how the calibration test reads it back from the signal
// spy. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SynthesizerSetup)

class Form31Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useJapaneseGothic(); }

    void windowHasItsCaptionAndSize()
    {
        Window window;
        QCOMPARE(window.form->windowTitle(),
                 QStringLiteral("DDSコントロールプログラム\u3000Ver3.1"));
        const qreal dpi = window.form->logicalDpiX();
        // A twip is 1/1440 inch, so at 96 dpi 4680 twips are 4680 * 96 / 1440 = 312 pixels, and
        // 4110 are 274.
        QCOMPARE(window.form->size(), QSize(twipsToPixels(4680, dpi), twipsToPixels(4110, dpi)));
        // The comparison above uses the conversion on its expected side too; these literals would
        // catch an error in the conversion itself.
        if (dpi == 96) {
            QCOMPARE(window.form->size(), QSize(312, 274));
        }
    }

    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        // 0 skips the checks of the font, as for the scroll bars, which show no text.
        QTest::addColumn<qreal>("points");

        QTest::newRow("hsbHz") << "hsbHz" << QRect(720, 2520, 3015, 255) << "" << 0.0;
        QTest::newRow("hsbKHz") << "hsbKHz" << QRect(720, 2160, 3015, 255) << "" << 0.0;
        QTest::newRow("hsbMHz") << "hsbMHz" << QRect(720, 1800, 3015, 255) << "" << 0.0;
        QTest::newRow("txtHz") << "txtHz" << QRect(2880, 960, 855, 495) << "000" << 21.75;
        QTest::newRow("txtKHz") << "txtKHz" << QRect(1680, 960, 855, 495) << "000" << 21.75;
        QTest::newRow("Command1") << "Command1" << QRect(2400, 3600, 2175, 375) << "DDS設定の実行"
                                  << 9.0;
        QTest::newRow("txtMHz") << "txtMHz" << QRect(600, 960, 615, 495) << "0" << 21.75;
        QTest::newRow("lblHz(1)") << "lblHz(1)" << QRect(3840, 2520, 375, 255) << "Ｈｚ" << 12.0;
        QTest::newRow("lblKHz(1)") << "lblKHz(1)" << QRect(3840, 2160, 255, 255) << "ｋ" << 12.0;
        QTest::newRow("lblMHz(1)") << "lblMHz(1)" << QRect(3840, 1800, 255, 255) << "Ｍ" << 12.0;
        QTest::newRow("lblOut, emptied at load")
            << "lblOut" << QRect(600, 3000, 3495, 375) << "" << 12.0;
        QTest::newRow("lblTitle2")
            << "lblTitle2" << QRect(1680, 480, 1215, 255) << "設定周波数" << 12.0;
        QTest::newRow("lblHz(0)") << "lblHz(0)" << QRect(3840, 1320, 375, 255) << "Ｈｚ" << 12.0;
        QTest::newRow("lblKHz(0)") << "lblKHz(0)" << QRect(2640, 1320, 255, 255) << "ｋ" << 12.0;
        QTest::newRow("lblMHz(0)") << "lblMHz(0)" << QRect(1440, 1320, 255, 255) << "Ｍ" << 12.0;
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        QFETCH(qreal, points);

        Window window;
        const QWidget* control = window.find<QWidget>(name.toUtf8().constData());
        const qreal dpi = control->logicalDpiX();
        // Position and size are converted separately, not as edges. The rounding of a width
        // therefore does not depend on where the control stands.
        const QRect expected(twipsToPixels(twips.x(), dpi), twipsToPixels(twips.y(), dpi),
                             twipsToPixels(twips.width(), dpi), twipsToPixels(twips.height(), dpi));
        QCOMPARE(control->geometry(), expected);

        // The control's type decides what is compared. A scroll bar matches none of the branches,
        // so its row checks the geometry alone.
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
        }
        if (points > 0) {
            QCOMPARE(control->font().family(), window.form->font().family());
            QCOMPARE(control->font().weight(), QFont::Normal);
            // A stand-in typeface with wider digits is shrunk to fit the
            // fields (see captionsAreNotClipped); nothing else changes size.
            if (qobject_cast<const QLineEdit*>(control)) {
                QVERIFY(control->font().pointSizeF() <= points);
            } else {
                QCOMPARE(control->font().pointSizeF(), points);
            }
        }
    }

    void controlsAreCreatedInLayoutOrder()
    {
        Window window;
        QStringList names;
        // children() gives the order of creation as long as nothing is raised or lowered. Children
        // that are not widgets, such as actions, are passed over.
        for (const QObject* child : window.form->children()) {
            if (child->isWidgetType()) {
                names << child->objectName();
            }
        }
        QCOMPARE(names, QStringList({"hsbHz", "hsbKHz", "hsbMHz", "txtHz", "txtKHz", "Command1",
                                     "txtMHz", "lblHz(1)", "lblKHz(1)", "lblMHz(1)", "lblOut",
                                     "lblTitle2", "lblHz(0)", "lblKHz(0)", "lblMHz(0)"}));
    }

    void theWindowAsksForTheTypefaceItIsDrawnIn()
    {
        Window window;
        const QFont font = window.form->font();
        if (QFontDatabase::hasFamily(QStringLiteral("ＭＳ Ｐゴシック"))) {
            QCOMPARE(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
        } else {
            // The stand-in by its own name: reaching it through a
            // substitution costs every start a lookup of fallback typefaces.
            QCOMPARE(QFontInfo(font).family(), font.family());
        }
    }

    void japaneseTextFindsAJapaneseGothic()
    {
        Window window;
        // QFontInfo reports the typeface really matched, whereas the font itself holds just the
        // one asked for.
        const QString family = QFontInfo(window.field("txtMHz")->font()).family();
        QVERIFY2(QStringList({"IPAPGothic", "IPAexGothic", "VL PGothic", "Noto Sans CJK JP",
                              "Source Han Sans JP", "IPAGothic"})
                     .contains(family),
                 qPrintable(family));
    }

    void captionsAreNotClipped()
    {
        Window window;
        for (const QLabel* label : window.form->findChildren<QLabel*>()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(label->objectName()));
            // Two pixels of excess height are let through; the width above has no such allowance.
            QVERIFY2(label->fontMetrics().height() <= label->height() + 2,
                     qPrintable(label->objectName()));
        }
        const auto* button = window.find<QPushButton>("Command1");
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        // Two or three of the widest digits show whole inside the frame and
        // QLineEdit's 2-pixel margins.
        for (const auto& [name, widest] :
             {std::pair{"txtMHz", "88"}, {"txtKHz", "888"}, {"txtHz", "888"}}) {
            QLineEdit* edit = window.field(name);
            QStyleOptionFrame frame;
            frame.initFrom(edit);
            frame.lineWidth =
                edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
            // The contents rectangle already leaves out the frame; the 4 takes off the margins, 2
            // pixels on each side.
            const int room =
                edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width() -
                4;
            const int needed = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(widest));
            QVERIFY2(needed <= room,
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(needed).arg(room)));
            // A lower bound to the shrinking. With the layout test's upper bound, the fields' type
            // stays between 19 and 21.75 points.
            QVERIFY2(edit->font().pointSizeF() >= 19, name);
        }
    }

    void tabOrderRunsFromMHzThroughTheBars()
    {
        Window window;
        window.form->show();
        window.form->activateWindow();
        // Until the window is active there is no focus widget, and the comparison and the key
        // clicks below would have nothing to work on.
        QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
        QCOMPARE(QApplication::focusWidget(), window.field("txtMHz"));

        QStringList visited;
        // Seven controls take the focus, so the seventh Tab must come back to the field it started
        // from.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"Command1", "txtKHz", "txtHz", "hsbMHz", "hsbKHz", "hsbHz",
                                       "txtMHz"}));
    }

    void scrollBarsHaveTheirRangesAndSteps_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("largeStep");
        // The bar runs to 17 though Set refuses 17 MHz; the test of the range box gets its value
        // this way.
        QTest::newRow("hsbMHz") << "hsbMHz" << 17 << 2;
        QTest::newRow("hsbKHz") << "hsbKHz" << 999 << 100;
        QTest::newRow("hsbHz") << "hsbHz" << 999 << 100;
    }

    void scrollBarsHaveTheirRangesAndSteps()
    {
        QFETCH(QString, bar);
        QFETCH(int, maximum);
        QFETCH(int, largeStep);

        Window window;
        const QScrollBar* scrollBar = window.bar(bar.toUtf8().constData());
        QCOMPARE(scrollBar->minimum(), 0);
        QCOMPARE(scrollBar->maximum(), maximum);
        QCOMPARE(scrollBar->singleStep(), 1);
        QCOMPARE(scrollBar->pageStep(), largeStep);
        QCOMPARE(scrollBar->value(), 0);
    }

    void scrollBarsFillTheirFields_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("expected");

        // The table's column is an int, so the enum values are stored as such and cast back before
        // triggerAction.
        const int arrow = QAbstractSlider::SliderSingleStepAdd;
        const int track = QAbstractSlider::SliderPageStepAdd;
        const int end = QAbstractSlider::SliderToMaximum;
        const auto row = [](const char* name, const QString& bar, const QString& field, int action,
                            const QString& expected) {
            QTest::newRow(name) << bar << field << action << expected;
        };
        row("MHz arrow", "hsbMHz", "txtMHz", arrow, "1");
        row("MHz track moves 2", "hsbMHz", "txtMHz", track, "2");
        row("MHz end", "hsbMHz", "txtMHz", end, "17");
        // The kHz and Hz bars pad to three digits, so a step to 1 reads "001"; the MHz bar writes
        // a bare "1".
        row("kHz arrow pads", "hsbKHz", "txtKHz", arrow, "001");
        row("kHz track moves 100", "hsbKHz", "txtKHz", track, "100");
        row("kHz end", "hsbKHz", "txtKHz", end, "999");
        row("Hz arrow pads", "hsbHz", "txtHz", arrow, "001");
        row("Hz track moves 100", "hsbHz", "txtHz", track, "100");
    }

    void scrollBarsFillTheirFields()
    {
        QFETCH(QString, bar);
        QFETCH(QString, field);
        QFETCH(int, action);
        QFETCH(QString, expected);

        Window window;
        // triggerAction moves the bar as a click on its arrow or track would, without depending on
        // where the style draws them.
        window.bar(bar.toUtf8().constData())
            ->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        QCOMPARE(window.field(field.toUtf8().constData())->text(), expected);
    }

    void fieldsFollowTheThumbWhileItIsDragged()
    {
        Window window;
        // The field must change while the thumb is still held; the release further down must then
        // alter neither the bar's value nor the text.
        window.drag("hsbKHz", 7);
        QCOMPARE(window.field("txtKHz")->text(), QStringLiteral("007"));
        window.drag("hsbKHz", 42);
        QCOMPARE(window.field("txtKHz")->text(), QStringLiteral("042"));
        window.release("hsbKHz");
        QCOMPARE(window.bar("hsbKHz")->value(), 42);
        QCOMPARE(window.field("txtKHz")->text(), QStringLiteral("042"));

        window.drag("hsbMHz", 7);
        QCOMPARE(window.field("txtMHz")->text(), QStringLiteral("7"));
    }

    void typedValuesStayUntilTheirOwnBarMoves()
    {
        Window window;
        // Typing does not move the bar, so hsbHz stays at 0 with 123 in its field.
        window.type("txtHz", "123");
        window.type("txtMHz", "1.5");
        QCOMPARE(window.bar("hsbHz")->value(), 0);

        // Moving one bar rewrites its own field and leaves typed text in the others, even text
        // such as 1.5 that no bar could produce.
        window.bar("hsbKHz")->setValue(3);
        QCOMPARE(window.field("txtHz")->text(), QStringLiteral("123"));
        QCOMPARE(window.field("txtMHz")->text(), QStringLiteral("1.5"));

        // Once its own bar moves, the typed value gives way: 123 becomes 005.
        window.bar("hsbHz")->setValue(5);
        QCOMPARE(window.field("txtHz")->text(), QStringLiteral("005"));
        QCOMPARE(window.field("txtMHz")->text(), QStringLiteral("1.5"));
    }

    void loadLeavesThePortAsTheLineConfiguredItAndClosed()
    {
        Window window;
        QCOMPARE(window.port->calls(), kLoadCalls);
        QCOMPARE(window.status(), QString());
    }

    void closingTheWindowLeavesThePortToTheLine_data()
    {
        QTest::addColumn<bool>("setFirst");
        QTest::newRow("without Set") << false;
        QTest::newRow("after Set") << true;
    }

    void closingTheWindowLeavesThePortToTheLine()
    {
        QFETCH(bool, setFirst);
        Window window;
        if (setFirst) {
            window.pressSet();
        }
        // Copied after the optional Set, so a difference later can come only from showing, closing
        // or destroying the form.
        const std::vector<std::string> before = *window.portCalls;
        window.form->show();
        window.form->close();
        window.form.reset();
        // The line's owner closes it once the run ends.
        QCOMPARE(*window.portCalls, before);
        // The port is open exactly when Set opened it: closing the window neither shuts it nor
        // opens it.
        QCOMPARE(window.port->open, setFirst);
    }

    void setSendsWhatTheFieldsSay()
    {
        Window window;
        window.bar("hsbMHz")->setValue(10);
        window.pressSet();
        // After 07 0C come the frequency's six hexadecimal digits, lowest first: 10,000,000 is
        // 0x989680, sent as 0 8 6 9 8 9. The length is given because the frame contains a zero
        // byte, where the string would otherwise end.
        QCOMPARE(window.port->output(), std::string("\x07\x0C\x00\x08\x06\x09\x08\x09", 8));
        QCOMPARE(window.status(), QStringLiteral("10,000,000Hzを出力中"));

        // The fields are added up, not checked digit by digit: 1.5 MHz, 0 kHz and 1500 Hz make
        // 1,501,500 Hz.
        window.type("txtMHz", "1.5");
        window.type("txtHz", "1500");
        window.pressSet();
        // Written once the line is free of the first frame.
        QTRY_COMPARE(window.status(), QStringLiteral("1,501,500Hzを出力中"));
        QCOMPARE(window.port->openings(), 1);
    }

    void seventeenMegahertzIsRefusedWithTheRangeBox()
    {
        Window window;
        window.bar("hsbMHz")->setValue(17);
        window.pressSet();
        QCOMPARE(window.port->output(), std::string());
        // The port is opened even for a refused frequency, yet no byte goes out.
        QVERIFY(window.port->open);
        QCOMPARE(window.boxes.shown.size(), 1u);
        QCOMPARE(window.boxes.shown[0].text, std::string("16.777216Hz以上は設定できません！"));
        QCOMPARE(window.boxes.shown[0].title, std::string("DDS周波数設定エラー"));
        QCOMPARE(window.status(), QString());
    }

    void aPressThatPutsNothingOnTheLineLeavesNoClaimThatItIsOutput_data()
    {
        QTest::addColumn<bool>("portGone"); // else the transmit queue is full
        QTest::newRow("the port cannot be opened again") << true;
        QTest::newRow("the transmit queue is full") << false;
    }

    void aPressThatPutsNothingOnTheLineLeavesNoClaimThatItIsOutput()
    {
        QFETCH(bool, portGone);
        Window window;
        // A successful press first, so that the status has a claim to withdraw when the next one
        // fails.
        window.bar("hsbMHz")->setValue(10);
        window.pressSet();
        QCOMPARE(window.status(), QStringLiteral("10,000,000Hzを出力中"));

        if (portGone) {
            window.port->open = false; // an adapter pulled out
            window.port->nextOpenFailure =
                PortFailure{PortFailure::Kind::NotFound, "/dev/ttyUSB0", "No such file"};
        } else {
            // Leaves room for 4 bytes, too little for a frame of 8.
            window.port->outBufferCount = window.port->OutBufferSize() - 4;
        }
        window.bar("hsbMHz")->setValue(7);
        window.pressSet();
        // The failure may be reported some time after the press, so the box is awaited for up to
        // five seconds and the status checked after it.
        QTRY_COMPARE_WITH_TIMEOUT(window.boxes.shown.size(), 1u, 5000);
        QCOMPARE(window.status(), QString());
    }

    void theCalibrationDialogTakesAMeasurementAndTheNextFrameIsCorrected()
    {
        Window window;
        window.form->show();
        QSignalSpy chosen(window.form.get(), &Form31::setupChosen);
        window.bar("hsbMHz")->setValue(10);
        window.pressSet();
        QCOMPARE(window.status(), QStringLiteral("10,000,000Hzを出力中"));

        // The user opens the window's menu, picks the setup, types what the
        // counter shows at the output, has the ppm computed and accepts.
        QString ppmShown;
        // The menu and the dialog run event loops of their own and block their callers, so the
        // steps are queued beforehand. This one runs once the menu is up.
        QTimer::singleShot(0, window.form.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            auto* setup = menu->findChild<QAction*>(QStringLiteral("synthesizerSetup"));
            QVERIFY(setup);
            // Queued before the action is triggered, because trigger() does not return until the
            // dialog has closed.
            QTimer::singleShot(0, window.form.get(), [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                auto* measured = dialog->findChild<QLineEdit*>(QStringLiteral("measured"));
                // The counter reads 200 Hz above the 10,000,000 Hz being put out: 200 / 10,000,000
                // is 20 parts per million, the +20.000 expected below.
                QTest::keyClicks(measured, QStringLiteral("10000200"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("calibrate")),
                                  Qt::LeftButton);
                // Read while the dialog is still there; the Return that follows accepts and closes
                // it.
                ppmShown = dialog->findChild<QLineEdit*>(QStringLiteral("ppm"))->text();
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            setup->trigger();
            menu->close();
        });
        QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, QPoint(10, 10),
                                      window.form->mapToGlobal(QPoint(10, 10)));
        // Returns after the menu has closed, so the results can be compared straight away.
        QApplication::sendEvent(window.form.get(), &menuRequest);

        QCOMPARE(ppmShown, QStringLiteral("+20.000"));
        QCOMPARE(chosen.size(), 1);
        // The setup holds thousandths of a ppm: +20.000 becomes 20000.
        QCOMPARE(chosen[0][0].value<SynthesizerSetup>(), (SynthesizerSetup{20000, 0, 1}));
        window.pressSet();
        // A reference that runs 20 ppm fast has to be asked for less: 10,000,000 / 1.00002 rounds
        // to 9,999,800.
        const FrequencyFrame corrected = encodeFrame(9999800)->frame;
        // Sixteen bytes are two frames. The first went out before the calibration, so the
        // correction is looked for from byte 8 on.
        QTRY_COMPARE(window.port->output().size(), std::size_t(16));
        QCOMPARE(window.port->output().substr(8), std::string(corrected.begin(), corrected.end()));
        QCOMPARE(window.status(), QStringLiteral("10,000,000Hzを出力中（DDS 9,999,800Hz）"));
    }

    void lineEventsAreReportedAndSetGoesOnWorking()
    {
        Window window;
        window.pressSet();
        // Event 2 is an ordinary one and brings no box; 1004 is an error and brings one, and the
        // port must still be open after it.
        window.port->raiseEvent(2);
        QVERIFY(window.boxes.shown.empty());
        window.port->raiseEvent(1004);
        QCOMPARE(window.boxes.shown.size(), 1u);
        QCOMPARE(window.boxes.shown[0].text, std::string("フレーム エラー"));
        QCOMPARE(window.boxes.shown[0].title, std::string("Orlend"));

        QVERIFY(window.port->open);
        window.pressSet();
        QTRY_COMPARE(window.port->outputCalls().size(), 16u);
    }

    void theStatusLineWithTheWireFrequencyShowsWhole()
    {
        Window window;
        QLabel* status = window.showTheWireFrequency();
        const QString whole = QStringLiteral("7,074,000Hzを出力中（DDS 16,073,679Hz）");
        // Compared with the full string, so a text cut short with an ellipsis would fail here
        // before the width is looked at.
        QTRY_COMPARE(status->text(), whole);
        QCOMPARE(status->toolTip(), whole);
        QVERIFY(Window::showsWhole(status));
    }

    void controlsCarryAccessibleNames()
    {
        Window window;
        for (const char* name : {"txtMHz", "txtKHz", "txtHz", "hsbMHz", "hsbKHz", "hsbHz"}) {
            QVERIFY2(!window.find<QWidget>(name)->accessibleName().isEmpty(), name);
        }
        QVERIFY(!window.find<QWidget>("Command1")->accessibleDescription().isEmpty());
        // Checked at load, while the status is still empty.
        QVERIFY(window.find<QWidget>("lblOut")->accessibleName().isEmpty());
    }
};

// Q_OBJECT stands in a source file here, so moc's output has to be included after the class.
ORLEND_TEST_MAIN(Form31Test)
#include "tst_form31.moc"
